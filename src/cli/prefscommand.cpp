// prefs: the four preferences shown as the Preferences dialog shows them, or set and saved as
// its Save saves them (all four files rewritten, the two log lines).

#include <CLI/CLI.hpp>
#include <map>
#include <memory>

#include "cli/commands.h"
#include "platform/text1252.h"
#include "prefs/prefsettings.h"

namespace dw::cli {
namespace {

constexpr const char* kPrefsHelp =
    "Prints the four preferences as the Preferences dialog shows them, one KEY=VALUE a line; "
    "with --set, changes them and saves all four as the dialog's Save does (all four files "
    "rewritten, two administration-log lines). Keys: welcome (the welcome message, at most 80 "
    "characters), locker (the locker is enabled), ask-password (ask for the administrator "
    "password at start-up), confirm-delete (confirm before deleting a user). Flags take on/off, "
    "yes/no, true/false or 1/0. Like the dialog, showing repairs a missing or empty boot.ini.";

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

// Applies one KEY=VALUE; the reason when it cannot be.
std::optional<std::string> applySetting(PrefSettings& settings, const std::string& assignment) {
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) return "A setting is KEY=VALUE, not \"" + assignment + "\".";
    const std::string key = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    if (key == "welcome") {
        const std::optional<std::string> message = utf8To1252(value);
        if (!message) return "The welcome message holds characters that Windows-1252 cannot store.";
        switch (checkWelcomeMessage(*message)) {
            case WelcomeCheck::Fits:
                settings.welcomeMessage = *message;
                return std::nullopt;
            case WelcomeCheck::TooLong:
                return "The welcome message is longer than " + std::to_string(kMaxWelcomeLength) +
                       " characters.";
            case WelcomeCheck::HasLineBreak:
                return "The welcome message is one line.";
        }
    }
    const std::map<std::string, bool PrefSettings::*> flags = {
        {"locker", &PrefSettings::lockerEnabled},
        {"ask-password", &PrefSettings::askForPassword},
        {"confirm-delete", &PrefSettings::confirmDelete}};
    const auto flag = flags.find(key);
    if (flag == flags.end()) return "There is no preference \"" + key + "\".";
    const std::optional<bool> on = flagValue(value);
    if (!on) return "\"" + value + "\" is not on or off.";
    settings.*(flag->second) = *on;
    return std::nullopt;
}

int runPrefs(Context& context, const std::vector<std::string>& assignments) {
    Preferences prefs(context.env.files, context.dir);
    const LoadedPrefs loaded = LoadPreferences(prefs);
    if (!loaded.status.ok()) context.complain(loaded.status, Consequence::NothingChanged);
    if (assignments.empty()) {
        const PrefSettings& shown = loaded.settings;
        context.print("welcome=" + shown.welcomeMessage);
        context.print(std::string("locker=") + onOff(shown.lockerEnabled));
        context.print(std::string("ask-password=") + onOff(shown.askForPassword));
        context.print(std::string("confirm-delete=") + onOff(shown.confirmDelete));
        return kExitSuccess;
    }
    PrefSettings settings = loaded.settings;
    for (const std::string& assignment : assignments) {
        if (const std::optional<std::string> problem = applySetting(settings, assignment)) {
            context.complain(*problem);
            return kExitRefused;
        }
    }
    std::string confirmOnDelete;  // the windows' copy in memory; nothing here keeps it
    if (Status status = SavePreferences(prefs, context.logs, settings, confirmOnDelete);
        !status.ok()) {
        context.complain(status, changeFailureConsequence(status));
        return kExitRefused;
    }
    return kExitSuccess;
}

}  // namespace

void addPrefsCommand(CLI::App& app, Commands& commands) {
    auto assignments = std::make_shared<std::vector<std::string>>();
    CLI::App* prefs = addSubcommand(app, "prefs", "Shows or sets the four preferences", kPrefsHelp);
    prefs->add_option("--set", *assignments, "KEY=VALUE; may be given several times");
    commands.push_back(
        {prefs, always(true), [assignments](Context& c) { return runPrefs(c, *assignments); }});
}

}  // namespace dw::cli
