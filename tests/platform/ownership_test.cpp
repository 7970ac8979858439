// Every path that replaces a file keeps its owner, group and permission bits, and a file the
// program makes afresh is never readable by every local user.

#include <gtest/gtest.h>

#ifdef _WIN32
// On Windows the POSIX tests below are compiled out, and this placeholder reports them as skipped.
TEST(OwnershipTest, OwnerGroupAndModeArePosix) {
    GTEST_SKIP() << "Windows files have no owner, group and mode bits to keep (chown, chmod); "
                    "fileattributes_test checks what they keep there";
}
#else
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/prefsettings.h"
#include "logs/eventlogs.h"
#include "platform/clock.h"
#include "platform/wholefile.h"
#include "support/tempinstall.h"
#include "userdb/backup.h"
#include "userdb/deleteuser.h"

namespace dw {
namespace {

using test::crlf;
using test::TempInstall;

// An owner and a group this process is not, for the runs as root.
constexpr uid_t kOtherOwner = 4321;
// These ids are used only when the effective uid is 0. Without root, chown to them would fail, so
// setAttributes does not try it.
constexpr gid_t kOtherGroup = 4322;

// This clock always reports the same local time, so the log lines written during the replace cases
// do not depend on when the test runs.
class FixedTime final : public Clock {
  public:
    LocalDateTime now() const override { return {1999, 12, 7, 14, 5, 9}; }
};

// These are the three stat values the tests compare. The defaulted operator== lets one EXPECT_EQ
// compare all three, and the operator<< below lets gtest print a mismatch.
struct Attributes {
    uid_t owner;
    gid_t group;
    mode_t mode;
    friend bool operator==(const Attributes&, const Attributes&) = default;
};

// Prints the owner and group, then the mode in octal after a 0. For example, uid 1000, gid 1000
// and mode 0640 print as 1000:1000 0640. std::dec puts the stream back into decimal for later
// output.
std::ostream& operator<<(std::ostream& out, const Attributes& a) {
    return out << a.owner << ':' << a.group << " 0" << std::oct << a.mode << std::dec;
}

// lstat describes a link itself rather than its target. The 07777 mask keeps the permission,
// setuid, setgid and sticky bits and drops the type bits, so st_mode 0100640 gives 0640. A failed
// lstat is recorded as a test failure, and the zeroed struct is returned.
Attributes attributesOf(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

bool runningAsRoot() {
    return ::geteuid() == 0;
}

// Gives `file` the mode and, as root, the other owner and group.
Attributes setAttributes(const std::filesystem::path& file, mode_t mode) {
    // Only root may hand a file to another owner. Without root, the owner and group stay the
    // process's own.
    if (runningAsRoot()) {
        EXPECT_EQ(::chown(file.c_str(), kOtherOwner, kOtherGroup), 0);
    }
    EXPECT_EQ(::chmod(file.c_str(), mode), 0);
    // The result is read back from the file rather than built from the arguments, so later
    // comparisons hold whether or not chown ran.
    return attributesOf(file);
}

void writeUsers(const TempInstall& install) {
    install.write(InstallFile::UserNames, crlf({"ann", "bob"}));
    // The literal is split after \xB5 because a following hex digit would otherwise join the
    // escape; the split keeps \xB5 one byte and 0 a separate character.
    install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                "0",
                                                "BOB\xB5"
                                                "0"}));
    for (InstallFile flag : {InstallFile::Admins, InstallFile::Disabled, InstallFile::CanChange,
                             InstallFile::MustChange, InstallFile::Repair}) {
        install.write(flag, crlf({"bob"}));
    }
    install.write(InstallFile::AdminLog, "");
    // A non-empty locker log lets the log Clear case change the content, which the test checks
    // with EXPECT_NE.
    install.write(InstallFile::LockerLog, crlf({"old"}));
    install.write(InstallFile::AskForPassword, " 1 \r\n");
    install.write(InstallFile::LockerEnabled, " 0 \r\n");
    install.write(InstallFile::Welcome, "Hi\r\n");
    install.write(InstallFile::ConfirmDelete, " 1 \r\n");
}

// Describes one way of replacing a file. what names the case in the trace, watched is the file
// whose owner, group and mode must survive, mode is given to it first, and replace runs the
// operation and reports success.
struct ReplaceCase {
    const char* what;
    std::string watched;  // relative to the installation root
    mode_t mode;
    std::function<bool(RealFileSystem&, const TempInstall&)> replace;
};

// Two cases watch data/pfile.ini: one through a deletion, the other through a backup followed by a
// restore of that same backup.
const ReplaceCase kReplaceCases[] = {
    {"the safe rewrite of a deletion", "data/usernams.ini", 0640,
     [](RealFileSystem& files, const TempInstall& install) {
         UserDatabase db(files, install.dir());
         FixedTime clock;
         EventLogs logs(files, install.dir(), clock);
         // Only this case passes RepairEntry::Remove; the second deletion case leaves that
         // argument to DeleteUser's default.
         return DeleteUser(db, logs, "bob", RepairEntry::Remove).ok();
     }},
    {"the password file of a deletion", "data/pfile.ini", 0600,
     [](RealFileSystem& files, const TempInstall& install) {
         UserDatabase db(files, install.dir());
         FixedTime clock;
         EventLogs logs(files, install.dir(), clock);
         return DeleteUser(db, logs, "bob").ok();
     }},
    {"a log Clear", "logs/locker.txt", 0666,
     [](RealFileSystem& files, const TempInstall& install) {
         FixedTime clock;
         return EventLogs(files, install.dir(), clock).clear(LogFile::Locker);
     }},
    {"a Preferences Save", "data/boot.ini", 0664,
     [](RealFileSystem& files, const TempInstall& install) {
         Preferences prefs(files, install.dir());
         FixedTime clock;
         EventLogs logs(files, install.dir(), clock);
         std::string confirm;
         return SavePreferences(prefs, logs, PrefSettings{"Hello", true, true, true}, confirm).ok();
     }},
    {"the whole-file writer", "data/welcome.ini", 0604,
     [](RealFileSystem& files, const TempInstall& install) {
         return writeWholeFile(files, install.root() / "data/welcome.ini", "New\r\n");
     }},
    {"a restore", "data/pfile.ini", 0640,
     [](RealFileSystem& files, const TempInstall& install) {
         const std::filesystem::path disk = install.root() / "disk";
         std::filesystem::create_directory(disk);
         // The backup must succeed first so that the restore has copies in disk to bring back. A
         // false return fails the case through ASSERT_TRUE in the test.
         if (!BackupFiles(files, install.dir(), BackupDisk{disk, "disk"}).ok()) return false;
         return RestoreFiles(files, install.dir(), BackupDisk{disk, "disk"}).ok();
     }},
};

// Each case gets a fresh TempInstall, so one case's replacement cannot touch the file another case
// watches.
TEST(OwnershipTest, EveryReplacedFileKeepsItsOwnerGroupAndMode) {
    for (const ReplaceCase& c : kReplaceCases) {
        SCOPED_TRACE(c.what);
        TempInstall install;
        writeUsers(install);
        RealFileSystem files;
        const std::filesystem::path watched = install.root() / c.watched;
        // before is taken after setAttributes. As root it holds kOtherOwner and kOtherGroup;
        // otherwise it holds the process's own ids.
        const Attributes before = setAttributes(watched, c.mode);
        const std::string contentBefore = install.read(c.watched);
        ASSERT_TRUE(c.replace(files, install));
        EXPECT_EQ(attributesOf(watched), before);
        // A restore brings back the bytes the backup just copied from the same file, so the
        // content ends equal and only the attributes can be checked.
        if (std::string(c.what) != "a restore") {
            EXPECT_NE(install.read(c.watched), contentBefore);  // it was replaced
        }
    }
}

// A backup's copy is a new file of whoever runs the backup, with its data file's group and
// mode: nothing of the copy it replaces survives, neither its owner nor its mode, and the copy
// of pfile.ini is shown to no other user whatever its data file allows.
TEST(OwnershipTest, ABackupCopyIsTheRunnersWithTheModeOfItsDataFile) {
    struct Case {
        InstallFile file;
        mode_t data;
        mode_t copy;
    };
    // In the first case a 0664 data file gives a 0660 copy, losing the read bit for others. The
    // other three copies keep their data file's mode unchanged.
    const Case cases[] = {
        {InstallFile::Passwords, 0664, 0660},
        {InstallFile::Passwords, 0600, 0600},
        {InstallFile::UserNames, 0664, 0664},
        {InstallFile::Admins, 0640, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TempInstall::relativeOf(c.file));
        TempInstall install;
        writeUsers(install);
        RealFileSystem files;
        const std::filesystem::path disk = install.root() / "disk";
        std::filesystem::create_directory(disk);
        const std::filesystem::path copy = disk / std::string(diskFileName(c.file));
        // A stale copy stands where the backup will write, with mode 0666 and, as root, the other
        // owner, so the test can see that none of its attributes survive.
        std::ofstream(copy) << "old";
        setAttributes(copy, 0666);
        const Attributes data =
            setAttributes(install.root() / TempInstall::relativeOf(c.file), c.data);

        ASSERT_TRUE(BackupFiles(files, install.dir(), BackupDisk{disk, "disk"}).ok());

        // The owner is this process's effective uid, and the group is the data file's. As root,
        // the first case expects 0:4322 0660, because the data file was given group 4322.
        EXPECT_EQ(attributesOf(copy), (Attributes{::geteuid(), data.group, c.copy}));
        EXPECT_EQ(install.read("disk/" + std::string(diskFileName(c.file))), install.read(c.file));
    }
}

// Not as root the owner cannot be given away; the mode is still kept.
TEST(OwnershipTest, WithoutRootTheModeIsKept) {
    // Only chmod is needed here, because without root the owner already is the process's own.
    if (runningAsRoot()) GTEST_SKIP() << "as root the owner is kept too, tested above";
    TempInstall install;
    writeUsers(install);
    RealFileSystem files;
    const std::filesystem::path names = install.root() / "data/usernams.ini";
    ASSERT_EQ(::chmod(names.c_str(), 0604), 0);
    ASSERT_TRUE(writeWholeFile(files, names, "x\r\n"));
    EXPECT_EQ(attributesOf(names).mode, 0604u);
}

// Files made where none was: never readable or writable by others, whatever the umask allows.
TEST(OwnershipTest, NewFilesAreNotOpenToEveryone) {
    TempInstall install;
    writeUsers(install);
    RealFileSystem files;
    // umask(0) lets every permission bit through, so a 0640 result shows the code sets the mode
    // itself. The old umask is restored before the checks.
    const mode_t umaskBefore = ::umask(0);
    // One file is made by the whole-file writer and one by the first append to the error log,
    // which writeUsers does not write.
    const std::filesystem::path created[] = {install.root() / "data/new.ini",
                                             install.root() / "logs/errorlog.txt"};
    EXPECT_TRUE(writeWholeFile(files, created[0], "x\r\n"));
    FixedTime clock;
    EXPECT_TRUE(EventLogs(files, install.dir(), clock).AppendLogLine(LogFile::Error, "x"));
    ::umask(umaskBefore);
    for (const auto& file : created) {
        EXPECT_EQ(attributesOf(file).mode, 0640u) << file;
    }
}

}  // namespace
}  // namespace dw
#endif
