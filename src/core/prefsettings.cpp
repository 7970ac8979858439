#include "core/prefsettings.h"

#include "logs/messages.h"
#include "platform/textfile.h"
#include "userdb/userchange.h"

#include <functional>
#include <utility>

namespace dw {
namespace {

// A field reads as the number 1 whatever its form: the field reader gives numbers as "1".
bool isNumberOne(const std::optional<std::string>& field) {
    return field && *field == "1";
}

bool hasNumericValueOne(const std::optional<std::string>& field) {
    return field && numericValue(*field) == 1.0;
}

// The boot.ini flag, repaired once when it cannot be read.
bool readLockerEnabled(Preferences& prefs, BootRepair repair, Status& status) {
    std::optional<std::string> field = prefs.readFirstField(PrefFile::LockerEnabled);
    if (!field && repair == BootRepair::Allowed) {
        // A file that is there but unreadable or empty is replaced, not created.
        const FileOperation operation =
            prefs.exists(PrefFile::LockerEnabled) ? FileOperation::Write : FileOperation::Create;
        if (!prefs.writeLine(PrefFile::LockerEnabled, "0")) {
            status = Status::failure(InstallFile::LockerEnabled, operation);
            return false;
        }
        field = prefs.readFirstField(PrefFile::LockerEnabled);
        // Written but still unreadable: reported rather than repaired again and again.
        if (!field) status = Status::failure(InstallFile::LockerEnabled, FileOperation::Read);
    }
    return field && *field == "1";
}

int flagValue(bool on) {
    return on ? 1 : 0;
}

}  // namespace

LoadedPrefs LoadPreferences(Preferences& prefs, BootRepair repair) {
    LoadedPrefs loaded;
    PrefSettings& settings = loaded.settings;
    settings.askForPassword = hasNumericValueOne(prefs.readFirstField(PrefFile::AskForPassword));
    settings.lockerEnabled = readLockerEnabled(prefs, repair, loaded.status);
    settings.welcomeMessage = prefs.readFirstLine(PrefFile::Welcome).value_or(std::string());
    settings.confirmDelete = isNumberOne(prefs.readFirstField(PrefFile::ConfirmDelete));
    return loaded;
}

std::optional<FieldRefusal> settingsRefusal(const PrefSettings& settings) {
    return refusalOf(Field::WelcomeMessage, settings.welcomeMessage);
}

Status SavePreferences(Preferences& prefs, EventLogs& logs, const PrefSettings& settings,
                       std::string& confirmOnDelete) {
    const int confirm = flagValue(settings.confirmDelete);
    // The four files in the order they are written, each with the step that writes it.
    const std::pair<PrefFile, std::function<bool()>> writes[] = {
        {PrefFile::Welcome,
         [&] { return prefs.writeLine(PrefFile::Welcome, settings.welcomeMessage); }},
        {PrefFile::LockerEnabled,
         [&] {
             return prefs.writeFlag(PrefFile::LockerEnabled, flagValue(settings.lockerEnabled));
         }},
        {PrefFile::AskForPassword,
         [&] {
             return prefs.writeFlag(PrefFile::AskForPassword, flagValue(settings.askForPassword));
         }},
        {PrefFile::ConfirmDelete,
         [&] { return prefs.writeFlag(PrefFile::ConfirmDelete, confirm); }},
    };
    // One change: a save that fails, or is stopped, leaves all four files as they were.
    UserDatabase database(prefs.files(), prefs.dir());
    UserChange change(database);
    for (const auto& [file, write] : writes) {
        prefs.files().forgetFailure();
        if (!change.prepare(installFile(file), Presence::MayBeMissing).ok()) {
            return Status::failure(installFile(file), FileOperation::Write)
                .because(prefs.files().failureReason());
        }
    }
    change.logWhenMade({std::string(settings.lockerEnabled ? logmsg::kDoorwardenEnabled
                                                           : logmsg::kDoorwardenDisabled),
                        std::string(settings.askForPassword ? logmsg::kAdminPasswordOn
                                                            : logmsg::kAdminPasswordOff)});
    for (const auto& [file, write] : writes) {
        const InstallFile written = installFile(file);
        const Status status = change.step(written, [&] {
            return write() ? Status::success()
                           : Status::failure(written, FileOperation::Write)
                                 .because(prefs.files().failureReason());
        });
        if (!status.ok()) return status;
    }
    const Status made = change.finish(logs);
    if (!made.ok()) return made;
    confirmOnDelete = std::to_string(confirm);
    // The four files stand either way; the caller tells that the log lines are missing.
    return made;
}

}  // namespace dw
