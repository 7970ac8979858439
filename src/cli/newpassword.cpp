/*
 * Gets a new password, asked twice with hidden input on a terminal and otherwise read from the
 * first line of standard input, then converts it to Windows-1252. Each failing path says why
 * through complain and returns nullopt.
 */
#include "cli/newpassword.h"

#include <istream>

#include "cli/newusertext.h"
#include "platform/text1252.h"

namespace dw::cli {
namespace {

std::optional<std::string> firstLine(std::istream& in) {
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // One trailing CR is removed, so CR LF and LF line ends give the same password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::optional<std::string> askTwice(Context& context) {
    const auto first = context.env.readHidden("New password: ");
    // The second prompt comes only when the first produced an answer; a missing answer to either
    // prompt gives the same message.
    const auto second = first ? context.env.readHidden("Retype new password: ") : std::nullopt;
    if (!second) {
        context.complain("No password was typed.");
        return std::nullopt;
    }
    if (*first != *second) {
        context.complain("The two passwords typed differ.");
        return std::nullopt;
    }
    return first;
}

}  // namespace

std::optional<std::string> readNewPassword(Context& context) {
    std::optional<std::string> typed;
    // Hidden prompting needs both a terminal and a readHidden function; without one, standard
    // input is read even on a terminal.
    if (context.env.inIsTerminal && context.env.readHidden) {
        typed = askTwice(context);
        if (!typed) return std::nullopt;
    } else {
        typed = firstLine(context.env.in);
        if (!typed) {
            context.complain("No password was given on standard input.");
            return std::nullopt;
        }
    }
    std::optional<std::string> password = utf8To1252(*typed);
    if (!password) context.complain(kPasswordNotStorable);
    return password;
}

}  // namespace dw::cli
