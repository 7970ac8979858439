#pragma once
// A scratch installation with the user database and the event logs over a chosen file layer
// and a clock that always says 7 December 1999, 14:05:09.

#include <string>
#include <string_view>

#include "logs/eventlogs.h"
#include "support/tempinstall.h"
#include "userdb/userfiles.h"

namespace dw::test {

class FixedClock final : public Clock {
  public:
    LocalDateTime now() const override { return {1999, 12, 7, 14, 5, 9}; }
};

// One administration-log line as the fixed clock stamps it.
inline std::string loggedAt1405(std::string_view message) {
    return "12-07-1999   14:05:09" + std::string(message) + "\r\n";
}

template <typename Files>
struct UserDbFixture {
    TempInstall install;
    Files files;
    FixedClock clock;
    UserDatabase db{files, install.dir()};
    EventLogs logs{files, install.dir(), clock};
};

// The per-user files in the order every add writes them, as TempInstall names them.
inline constexpr InstallFile kUserFilesInOrder[] = {
    InstallFile::UserNames, InstallFile::Passwords,  InstallFile::Admins, InstallFile::Disabled,
    InstallFile::CanChange, InstallFile::MustChange, InstallFile::Repair,
};
inline constexpr InstallFile kInstallFilesInOrder[] = {
    InstallFile::UserNames, InstallFile::Passwords,  InstallFile::Admins, InstallFile::Disabled,
    InstallFile::CanChange, InstallFile::MustChange, InstallFile::Repair,
};

}  // namespace dw::test
