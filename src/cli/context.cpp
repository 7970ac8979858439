/*
 * Writes a command's Windows-1252 messages as UTF-8 lines: results go to standard output, and
 * complaints go to standard error behind the program's name, with failures worded by failureText.
 */
#include "cli/context.h"

#include <ostream>

#include "platform/text1252.h"

namespace dw::cli {

void Context::print(std::string_view text1252) const {
    env.out << utf8From1252(text1252) << '\n';
}

void Context::complain(std::string_view text1252) const {
    env.err << "doorwarden: " << utf8From1252(text1252) << '\n';
}

void Context::complain(const Status& failure, Consequence consequence) const {
    complain(failureText(failure, dir, consequence, FileNaming::RealPath));
}

}  // namespace dw::cli
