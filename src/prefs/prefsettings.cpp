#include "prefs/prefsettings.h"

#include "logs/messages.h"
#include "platform/textfile.h"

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
    const auto writeFailure = [](PrefFile file) {
        return Status::failure(installFile(file), FileOperation::Write);
    };
    if (!prefs.writeLine(PrefFile::Welcome, settings.welcomeMessage)) {
        return writeFailure(PrefFile::Welcome);
    }
    if (!prefs.writeFlag(PrefFile::LockerEnabled, flagValue(settings.lockerEnabled))) {
        return writeFailure(PrefFile::LockerEnabled);
    }
    if (!prefs.writeFlag(PrefFile::AskForPassword, flagValue(settings.askForPassword))) {
        return writeFailure(PrefFile::AskForPassword);
    }
    const int confirm = flagValue(settings.confirmDelete);
    if (!prefs.writeFlag(PrefFile::ConfirmDelete, confirm)) {
        return writeFailure(PrefFile::ConfirmDelete);
    }
    confirmOnDelete = std::to_string(confirm);

    const bool logged = logs.AppendLogLines(
        LogFile::Admin,
        {settings.lockerEnabled ? logmsg::kDoorwardenEnabled : logmsg::kDoorwardenDisabled,
         settings.askForPassword ? logmsg::kAdminPasswordOn : logmsg::kAdminPasswordOff});
    // The four files stand either way; the caller tells that the log lines are missing.
    return logged ? Status::success() : Status::successWithoutLog();
}

}  // namespace dw
