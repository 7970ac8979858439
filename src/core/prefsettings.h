#pragma once
// The four preferences as one set: read the way the Preferences dialog shows them, and saved
// together with the two administration-log lines that record a Save. Windows-1252 bytes; no
// window involved, so the command-line program uses the same two operations.

#include <optional>
#include <string>
#include <string_view>

#include "logs/eventlogs.h"
#include "prefs/preffiles.h"
#include "status/status.h"
#include "userdb/fieldrules.h"

namespace dw {

struct PrefSettings {
    std::string welcomeMessage;   // \data\welcome.ini, one line
    bool lockerEnabled = false;   // \data\boot.ini
    bool askForPassword = false;  // \data\prog.ini
    bool confirmDelete = false;   // \data\delete.ini

    friend bool operator==(const PrefSettings&, const PrefSettings&) = default;
};

struct LoadedPrefs {
    PrefSettings settings;
    // Success, or the boot.ini repair that failed: Create when a missing file could not be
    // made, Write when one that is there could not be replaced,
    // Read when it was written but still reads as nothing. The locker then shows as disabled.
    Status status = Status::success();
};

// Reads the four files; nothing missing or unreadable makes it fail, every such value is off
// (or an empty message). A boot.ini that is missing, empty or unreadable is written as "0"
// CR LF and read once more, never more than once.
//   prog.ini    on when the first field's numeric value is exactly 1 (" 1 ", "1", "1.0")
//   boot.ini    on when the first field is the text "1"
//   welcome.ini the whole first line
//   delete.ini  on when the first field is the number 1
// With BootRepair::Never nothing is written: a boot.ini that cannot be read shows the locker as
// disabled, which is what the repair would write. Showing the preferences is a read.
enum class BootRepair { Allowed, Never };
LoadedPrefs LoadPreferences(Preferences& prefs, BootRepair repair = BootRepair::Allowed);

// Why `settings` cannot be saved, if it cannot: the welcome message breaks a rule of
// fieldrules.h (too long, a control character). A message stored longer by another program is
// refused too, whichever preference a Save changes.
std::optional<FieldRefusal> settingsRefusal(const PrefSettings& settings);

// Writes welcome.ini, boot.ini, prog.ini and delete.ini in this order, each replaced whole, the
// flags in the printed-integer form; `confirmOnDelete` becomes "1" or "0" once delete.ini is
// written. Then appends "   - Doorwarden was enabled/disabled" and "   - Administration
// password turned on/off" to the administration log in one opening; when they cannot be
// written the Save stands, and the result is a success without log. The first file that cannot be
// written stops the Save with a Write failure naming it: the files before it stay written, no log
// line is written. `settings` must pass settingsRefusal().
Status SavePreferences(Preferences& prefs, EventLogs& logs, const PrefSettings& settings,
                       std::string& confirmOnDelete);

}  // namespace dw
