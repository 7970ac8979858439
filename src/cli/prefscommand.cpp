// prefs: the four preferences shown as the Preferences dialog shows them, or set and saved as
// its Save saves them (all four files rewritten, the two log lines).

#include <CLI/CLI.hpp>
#include <map>
#include <memory>

#include "cli/commands.h"
#include "core/prefsettings.h"
#include "platform/text1252.h"

namespace dw::cli {
namespace {

// The help printed for the command; its key names and flag words must match applySetting and
// flagValue.
constexpr const char* kPrefsHelp =
    "Prints the four preferences as the Preferences dialog shows them, one KEY=VALUE a line; "
    "with --set, changes them and saves all four as the dialog's Save does (all four files "
    "rewritten, two administration-log lines). Keys: welcome (the welcome message, at most 80 "
    "characters, one line without control characters; shown with each control character as "
    "\\xNN), locker (the locker is enabled), ask-password (ask for the administrator "
    "password at start-up), confirm-delete (confirm before deleting a user). Flags take on/off, "
    "yes/no, true/false or 1/0. Showing only reads, works while the administration program is "
    "open and repairs nothing: a boot.ini that cannot be read shows locker=off.";

// The match is exact and case-sensitive: "ON" or "Yes" is refused.
std::optional<bool> flagValue(const std::string& text) {
    static const std::map<std::string, bool> kValues = {
        {"on", true},   {"yes", true}, {"true", true},   {"1", true},
        {"off", false}, {"no", false}, {"false", false}, {"0", false}};
    const auto found = kValues.find(text);
    if (found == kValues.end()) return std::nullopt;
    return found->second;
}

const char* onOff(bool value) {
    return value ? "on" : "off";
}

// TooLong and ControlCharacter have their own texts; any other refusal is taken to be a character
// Windows-1252 cannot store.
std::string welcomeRefusalText(FieldRefusal refusal) {
    switch (refusal) {
        case FieldRefusal::TooLong:
            return "The welcome message is longer than " +
                   std::to_string(maxLength(Field::WelcomeMessage)) + " characters.";
        case FieldRefusal::ControlCharacter:
            return "The welcome message is one line without control characters.";
        default:
            break;
    }
    return "The welcome message holds characters that Windows-1252 cannot store.";
}

// The message with each control character shown as \xNN, so that printing it can never steer
// the terminal.
std::string printable(std::string_view message) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    for (const char byte : message) {
        // Each byte's Unicode value under Windows-1252 decides it: C0 controls, DEL and the C1
        // range are shown in upper-case hex, so a tab becomes \x09.
        const char32_t c = unicodeOf1252(byte);
        if (c >= 0x20 && (c < 0x7F || c > 0x9F)) {
            shown += byte;
            continue;
        }
        const auto b = static_cast<unsigned char>(byte);
        shown += "\\x";
        shown += kDigits[b >> 4];
        shown += kDigits[b & 0xF];
    }
    return shown;
}

// Applies one KEY=VALUE; the reason when it cannot be.
std::optional<std::string> applySetting(PrefSettings& settings, const std::string& assignment) {
    // The split is at the first '=', so a welcome message may hold '=': "welcome=a=b" sets "a=b".
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) return "A setting is KEY=VALUE, not \"" + assignment + "\".";
    const std::string key = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    if (key == "welcome") {
        // checkField both judges the message and gives the Windows-1252 text that is stored.
        CheckedField message = checkField(Field::WelcomeMessage, value);
        if (!message.ok()) return welcomeRefusalText(*message.refusal);
        settings.welcomeMessage = std::move(message.text1252);
        return std::nullopt;
    }
    // Member pointers map each flag key to its field, so one path parses all three flags.
    const std::map<std::string, bool PrefSettings::*> flags = {
        {"locker", &PrefSettings::lockerEnabled},
        {"ask-password", &PrefSettings::askForPassword},
        {"confirm-delete", &PrefSettings::confirmDelete}};
    const auto flag = flags.find(key);
    if (flag == flags.end()) return "There is no preference \"" + key + "\".";
    const std::optional<bool> on = flagValue(value);
    if (!on) return "\"" + value + "\" is not on or off.";
    // Assignments apply in order, so a key given twice keeps its last value.
    settings.*(flag->second) = *on;
    return std::nullopt;
}

int runPrefs(Context& context, const std::vector<std::string>& assignments) {
    Preferences& prefs = context.prefs;
    const bool showing = assignments.empty();
    // Showing never repairs boot.ini; only setting allows the repair.
    const LoadedPrefs loaded =
        LoadPreferences(prefs, showing ? BootRepair::Never : BootRepair::Allowed);
    // When loading fails, showing still goes on to print the loaded settings after the complaint.
    if (!loaded.status.ok()) {
        context.complain(loaded.status, Consequence::NothingChanged);
        // Saving now would change the other files after saying that nothing was changed.
        if (!showing) return kExitFileFailed;
    }
    if (showing) {
        const PrefSettings& shown = loaded.settings;
        context.print("welcome=" + printable(shown.welcomeMessage));
        context.print(std::string("locker=") + onOff(shown.lockerEnabled));
        context.print(std::string("ask-password=") + onOff(shown.askForPassword));
        context.print(std::string("confirm-delete=") + onOff(shown.confirmDelete));
        return kExitSuccess;
    }
    // Starting from the loaded values keeps every key that no --set names.
    PrefSettings settings = loaded.settings;
    for (const std::string& assignment : assignments) {
        // The first bad assignment stops the command, and nothing is saved.
        if (const std::optional<std::string> problem = applySetting(settings, assignment)) {
            context.complain(*problem);
            return kExitInputRefused;
        }
    }
    // A message stored longer elsewhere is refused as the dialog's Save refuses it.
    if (const std::optional<FieldRefusal> refusal = settingsRefusal(settings)) {
        context.complain(welcomeRefusalText(*refusal));
        return kExitInputRefused;
    }
    std::string confirmOnDelete;  // the windows' copy in memory; nothing here keeps it
    if (Status status = SavePreferences(prefs, context.logs, settings, confirmOnDelete);
        !status.ok()) {
        // The consequence named in the message comes from the failed status itself.
        context.complain(status, changeFailureConsequence(status));
        return kExitFileFailed;
    } else if (!status.logWritten()) {
        // The preferences were saved but the log line was not written; this is said without
        // changing the success status.
        context.complain(logFailureText(context.dir, FileNaming::RealPath));
    }
    return kExitSuccess;
}

}  // namespace

void addPrefsCommand(CLI::App& app, Commands& commands) {
    auto assignments = std::make_shared<std::vector<std::string>>();
    CLI::App* prefs = addSubcommand(app, "prefs", "Shows or sets the four preferences", kPrefsHelp);
    // The option is bound to a vector, so --set may be repeated and each value is appended.
    prefs->add_option("--set", *assignments, "KEY=VALUE; may be given several times");
    // Showing is a read, like list: only --set takes the lock.
    commands.push_back({prefs, [assignments] { return !assignments->empty(); },
                        [assignments](Context& c) { return runPrefs(c, *assignments); }});
}

}  // namespace dw::cli
