#pragma once
// What a command of the command line works with once the installation is known and locked.

#include <string_view>

#include "cli/cli.h"
#include "logs/eventlogs.h"
#include "status/failuretext.h"
#include "status/status.h"
#include "userdb/userfiles.h"

namespace dw::cli {

struct Context {
    Environment& env;
    const InstallDir& dir;
    UserDatabase database{env.files, dir};
    EventLogs logs{env.files, dir, env.clock};

    // Windows-1252 text to standard output / standard error as UTF-8, with a line end.
    void print(std::string_view text1252) const;
    void complain(std::string_view text1252) const;
    // The failure as every window words it, on standard error.
    void complain(const Status& failure, Consequence consequence) const;
};

}  // namespace dw::cli
