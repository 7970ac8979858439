#pragma once
// A scratch installation for the tests of whole changes: the user files with an older X.old
// generation, the preferences, a log and a backup disk, over a file layer that can fail.

#include <filesystem>
#include <map>
#include <string>

#include "support/faultyfilesystem.h"
#include "userdb/backup.h"
#include "userdb/userdbfixture.h"

namespace dw::test {

using ChangeFixture = UserDbFixture<FaultyFileSystem>;

inline std::map<std::string, std::string> everyFile(const ChangeFixture& f) {
    std::map<std::string, std::string> files;
    for (const char* directory : {"data", "logs"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(f.install.root() / directory)) {
            const std::string name = entry.path().filename().string();
            if (name == "change.lck") continue;
            files[std::string(directory) + "/" + name] =
                f.install.read(std::string(directory) + "/" + name);
        }
    }
    return files;
}

inline void writeStart(const ChangeFixture& f) {
    f.install.write(InstallFile::UserNames, crlf({"Bob", "Bobby"}));
    f.install.write(InstallFile::Passwords, crlf({"BOB\xB5"
                                                  "5880",
                                                  "BOBBY\xB5"
                                                  "100"}));
    f.install.write(InstallFile::Admins, crlf({"bobby", "BOB"}));
    f.install.write(InstallFile::Disabled, crlf({"bobby"}));
    f.install.write(InstallFile::MustChange, crlf({"BOB"}));
    // cpass.ini and repair.ini are missing: a change creates them or leaves them missing.
    // The generation before the last, which a failed change must keep.
    for (const char* old : {"usernams.old", "pfile.old", "aprefs.old", "disable.old"}) {
        f.install.write(std::string("data/") + old, crlf({"an older generation"}));
    }
    f.install.write(InstallFile::AdminLog, test::loggedAt1405("   - Administration opened."));
    f.install.write(InstallFile::AskForPassword, " 0 \r\n");
    f.install.write(InstallFile::LockerEnabled, " 1 \r\n");
    f.install.write(InstallFile::Welcome, "Welcome\r\n");
    // delete.ini is missing: a save or a restore creates it.
    for (InstallFile file : kBackupSet) {
        f.install.write("disk/" + std::string(diskFileName(file)), "from the disk\r\n");
    }
}

}  // namespace dw::test
