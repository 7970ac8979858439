// Links on a backup disk and in the installation: a disk is anyone's, so neither direction may
// ever follow a link found there; and a rewrite through links must change the very file that
// the system opens.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "logs/eventlogs.h"
#include "platform/clock.h"
#include "platform/wholefile.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"
#include "userdb/backup.h"
#include "userdb/deleteuser.h"

namespace dw {
namespace {

namespace fs = std::filesystem;
using test::crlf;
using test::TempInstall;

// Reads in binary mode so that "\r\n" stays as written and can be compared byte for byte with
// install.read().
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Truncates before writing, so shorter bytes fully replace a longer file; binary mode keeps the
// CRLF endings.
void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An installation with the ten files, a disk holding a backup, and a file outside both that
// only its owner may read.
struct DiskFixture {
    // install holds the ten files. elsewhere is a second temporary root that holds both the disk
    // and the secret, so neither lies inside the installation.
    TempInstall install;
    TempInstall elsewhere;
    BackupDisk disk{elsewhere.root() / "usb", "E:"};
    fs::path secret = elsewhere.root() / "secret";
    RealFileSystem files;

    // Each file gets different bytes on each side, so the tests can tell which side a file came
    // from. For welcome.ini the installation holds "data welcome.ini\r\n" and the disk holds "disk
    // welcome.ini\r\n".
    DiskFixture() {
        fs::create_directories(disk.root);
        for (InstallFile file : kBackupSet) {
            install.write(file, "data " + std::string(diskFileName(file)) + "\r\n");
            writeBytes(onDisk(file), "disk " + std::string(diskFileName(file)) + "\r\n");
        }
        writeBytes(secret, "root's secret\r\n");
        // Limiting the secret to its owner's read and write models a file only its owner may read.
        // Its text contains "secret", which the restore test searches for.
        fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    }
    // A disk copy is named by diskFileName(), directly under the disk's root.
    fs::path onDisk(InstallFile file) const { return disk.root / std::string(diskFileName(file)); }
    // A snapshot of every file in the installation's backup set, taken before and after a run to
    // show that nothing was replaced.
    std::map<InstallFile, std::string> dataFiles() const {
        std::map<InstallFile, std::string> contents;
        for (InstallFile file : kBackupSet) contents[file] = install.read(file);
        return contents;
    }
};

// What stands on the disk in place of welcome.ini.
struct PlantedCase {
    const char* what;
    std::function<void(const DiskFixture&, const fs::path&)> plant;
    bool onWindowsToo = false;  // links and pipes are POSIX's (see kNoLinksOnWindows)
};

// In the second case, "hop" is a relative link resolved against the disk's root. The chain then
// runs from welcome.ini through hop to the secret, so following links two deep reaches it.
const PlantedCase kPlanted[] = {
    {"a link to a file only root may read",
     [](const DiskFixture& f, const fs::path& at) { fs::create_symlink(f.secret, at); }},
    {"a link to a link to it",
     [](const DiskFixture& f, const fs::path& at) {
         fs::create_symlink(f.secret, f.disk.root / "hop");
         fs::create_symlink("hop", at);
     }},
    {"a FIFO", [](const DiskFixture&, const fs::path& at) { test::makePipe(at); }},
    {"a directory", [](const DiskFixture&, const fs::path& at) { fs::create_directory(at); }, true},
    {"a link to a device",
     [](const DiskFixture&, const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
};

// Each case gets a fresh fixture, removes the disk's welcome.ini and plants something in its
// place. The restore must fail on reading Welcome.
TEST(RestoreFromADisk, RefusesALinkADeviceOrAFifoAndReplacesNothing) {
    for (const PlantedCase& c : kPlanted) {
        // Only the cases marked onWindowsToo (here only the directory) run on Windows.
        if (test::kOnWindows && !c.onWindowsToo) continue;
        SCOPED_TRACE(c.what);
        DiskFixture f;
        fs::remove(f.onDisk(InstallFile::Welcome));
        c.plant(f, f.onDisk(InstallFile::Welcome));
        const auto before = f.dataFiles();

        const TransferResult result = RestoreFiles(f.files, f.install.dir(), f.disk);

        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.status.file(), InstallFile::Welcome);
        EXPECT_EQ(result.status.operation(), FileOperation::Read);
        // Comparing the whole map also catches a restore that replaced files earlier in the set
        // before it reached Welcome.
        EXPECT_EQ(f.dataFiles(), before);
        EXPECT_EQ(f.install.read(InstallFile::Welcome).find("secret"), std::string::npos);
    }
}

// Stands in for someone who can write to the disk: each time the backup removes the disk's
// pfile.ini, or makes the temporary of its copy, a link to the secret file is planted in its place.
class PlantingFileSystem final : public FileSystem {
  public:
    // Every call goes through to a RealFileSystem. Only openWrite and remove also plant the link
    // at target_.
    PlantingFileSystem(fs::path target, fs::path linkTo)
        : target_(std::move(target)), linkTo_(std::move(linkTo)) {}

    std::unique_ptr<std::istream> openRead(const Path& file) override {
        return real_.openRead(file);
    }
    std::unique_ptr<OutputFile> openWrite(const Path& file, WriteMode mode) override {
        // Planting comes before the real open, so the link is already at the copy's path while its
        // temporary is being written.
        if (file == wholeFileTemporary(target_)) plant();
        return real_.openWrite(file, mode);
    }
    bool exists(const Path& file) override { return real_.exists(file); }
    bool remove(const Path& file) override {
        const bool removed = real_.remove(file);
        // The real remove runs first and the link is planted after it, so the caller sees the
        // removal succeed while the path is a link again.
        if (file == target_) plant();
        return removed;
    }
    bool rename(const Path& from, const Path& to) override { return real_.rename(from, to); }
    bool linkOrCopy(const Path& from, const Path& to) override {
        return real_.linkOrCopy(from, to);
    }
    bool syncDirectory(const Path& directory) override { return real_.syncDirectory(directory); }
    bool createDirectories(const Path& directory) override {
        return real_.createDirectories(directory);
    }
    bool isReadOnly(const Path& file) override { return real_.isReadOnly(file); }
    Path resolveLinks(const Path& file) override { return real_.resolveLinks(file); }
    bool isSomethingElse(const Path& file) override { return real_.isSomethingElse(file); }

  private:
    void plant() {
        std::error_code error;
        // Returns early if target_ is already a link, so repeated triggers do not replace an
        // existing link. The error_code overloads keep planting from throwing in the middle of a
        // backup.
        if (fs::is_symlink(fs::symlink_status(target_, error))) return;
        fs::remove(target_, error);
        fs::create_symlink(linkTo_, target_, error);
    }
    RealFileSystem real_;
    fs::path target_;
    fs::path linkTo_;
};

TEST(BackupToADisk, NeverWritesThroughALinkPlantedWhileItRuns) {
    if (test::kOnWindows) GTEST_SKIP() << test::kNoLinksOnWindows;
    DiskFixture f;
    const fs::path copy = f.onDisk(InstallFile::Passwords);
    fs::remove(copy);
    // The disk's pfile.ini starts out as a link to the secret, before the backup has touched it.
    fs::create_symlink(f.secret, copy);
    PlantingFileSystem files(copy, f.secret);

    const TransferResult result = BackupFiles(files, f.install.dir(), f.disk);

    // Checked before the ASSERT, so a write through the link is reported even when the backup also
    // failed.
    EXPECT_EQ(readBytes(f.secret), "root's secret\r\n");
    ASSERT_TRUE(result.ok());
    // The copy must end as a regular file holding the installation's password file, not as the
    // planted link.
    EXPECT_FALSE(fs::is_symlink(copy));
    EXPECT_EQ(readBytes(copy), f.install.read(InstallFile::Passwords));
}

class FixedTime final : public Clock {
  public:
    // Every call returns the same date and time, so the log line the deletion writes does not
    // depend on when the test runs.
    LocalDateTime now() const override { return {1999, 12, 7, 14, 5, 9}; }
};

// data is a link to store/dwdata, and usernams.ini there links to ../common/usernams.ini: the
// system opens store/common/usernams.ini, so that is the file a deletion must rewrite.
TEST(LinksInTheInstallation, ARelativeLinkBehindALinkedDirectoryIsFollowedAsTheSystemDoes) {
    if (test::kOnWindows) GTEST_SKIP() << test::kNoLinksOnWindows;
    TempInstall install;
    const fs::path store = install.root() / "store";
    fs::create_directories(store / "dwdata");
    fs::create_directories(store / "common");
    // A lexical reading of data/../common would land here; the decoy file inside it shows whether
    // that wrong path was used.
    fs::create_directories(install.root() / "common");  // the wrong place, lexically
    fs::remove_all(install.root() / "data");
    fs::create_directory_symlink(store / "dwdata", install.root() / "data");
    writeBytes(store / "common/usernams.ini", crlf({"ann", "bob"}));
    writeBytes(install.root() / "common/usernams.ini", crlf({"decoy", "bob"}));
    // A relative link is resolved from its own directory, store/dwdata, so it leads to
    // store/common/usernams.ini and not to the decoy.
    fs::create_symlink("../common/usernams.ini", store / "dwdata/usernams.ini");
    install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                "0",
                                                "BOB\xB5"
                                                "0"}));
    for (InstallFile flag : {InstallFile::Admins, InstallFile::Disabled, InstallFile::CanChange,
                             InstallFile::MustChange, InstallFile::Repair}) {
        install.write(flag, "");
    }
    RealFileSystem files;
    // resolveLinks() must give the same path as fs::canonical, which follows both the directory
    // link and the file link.
    EXPECT_EQ(files.resolveLinks(install.root() / "data/usernams.ini"),
              fs::canonical(store / "common/usernams.ini"));

    UserDatabase db(files, install.dir());
    FixedTime clock;
    EventLogs logs(files, install.dir(), clock);
    ASSERT_TRUE(DeleteUser(db, logs, "bob").ok());

    // install.read() follows the links, so this checks the real file: bob is gone and only ann is
    // left.
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"ann"}));
    EXPECT_EQ(readBytes(install.root() / "common/usernams.ini"), crlf({"decoy", "bob"}));
    // The link itself is kept, so the rewrite changed its target in place rather than replacing
    // the link with a regular file.
    EXPECT_TRUE(fs::is_symlink(store / "dwdata/usernams.ini"));
}

}  // namespace
}  // namespace dw
