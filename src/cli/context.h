#pragma once
// What a command of the command line works with once the installation is known and locked.

#include <string_view>

#include "cli/cli.h"
#include "core/installation.h"
#include "status/failuretext.h"
#include "status/status.h"
#include "userdb/userfiles.h"

namespace dw::cli {

// The installation's files (database, logs, prefs) as the windows hold them, with the streams.
struct Context : Installation {
    Context(Environment& environment, const InstallDir& installDir)
        : Installation(environment.files, installDir, environment.clock),
          env(environment),
          dir(installDir) {}

    Environment& env;
    const InstallDir& dir;

    // Windows-1252 text to standard output / standard error as UTF-8, with a line end.
    void print(std::string_view text1252) const;
    void complain(std::string_view text1252) const;
    // The failure as every window words it, on standard error.
    void complain(const Status& failure, Consequence consequence) const;
};

}  // namespace dw::cli
