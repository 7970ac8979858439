#pragma once
// The files of one installation as both programs work on them: the per-user files, the event
// logs and the preference files, each reached through its own data-side class. A dialog and a
// command of the command line hold one each, built from the same three things.

#include "logs/eventlogs.h"
#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/installdir.h"
#include "prefs/preffiles.h"
#include "userdb/userfiles.h"

namespace dw {

struct Installation {
    // `dir` and `clock` are kept by reference: they must outlive the bundle.
    Installation(FileSystem& files, const InstallDir& dir, const Clock& clock)
        : database(files, dir), logs(files, dir, clock), prefs(files, dir) {}

    UserDatabase database;
    EventLogs logs;
    Preferences prefs;
};

}  // namespace dw
