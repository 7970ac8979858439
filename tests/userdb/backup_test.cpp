/*
 * Tests BackupFiles and RestoreFiles, which copy the ten files of kBackupSet, byte for byte and in
 * that order, between the installation's data directory and a BackupDisk. BackupFixture fills
 * every data file with content marking its file and generation, and putOnDisk writes another
 * generation to the disk, so each check can tell which copy ended where. The failure tests make
 * each file operation fail in turn through FaultyFileSystem. A failed backup must leave each disk
 * file whole in one generation. A failed restore, once RecoverStoppedChange has run, must leave
 * the data directory as it was.
 */
#include "userdb/backup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "status/failuretext.h"
#include "support/faultyfilesystem.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"
#include "userdb/recovery.h"
#include "userdb/userdbfixture.h"

namespace dw {
namespace {

using test::crlf;
using test::FaultyFileSystem;
using test::TempInstall;

// Content that tells the ten files and their two generations apart, with bytes beyond ASCII
// and a last line without its end, so that any re-encoding or line rewriting shows.
std::string contentOf(InstallFile file, std::string_view generation) {
    return crlf({std::string(generation), std::string(openedPath(file)),
                 "Andr\xE9\xB5"
                 "42"}) +
           "no end";
}

// Opened in binary mode so the comparison sees CR bytes and high bytes unchanged. A file that
// cannot be opened reads as empty.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    // Truncates so that a shorter generation leaves no tail of a longer one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The names of everything in a directory.
std::set<std::string> entriesOf(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        // The change lock's file stays in data, as a lock file does.
        if (entry.path().filename() != "change.lck") names.insert(entry.path().filename().string());
    }
    return names;
}

// The disk names of the ten files, which is the set a complete backup directory should hold.
std::set<std::string> backupSetNames() {
    std::set<std::string> names;
    for (InstallFile file : kBackupSet) names.insert(std::string(diskFileName(file)));
    return names;
}

// An installation whose data files say "data", and a disk directory beside it.
template <typename Files>
struct BackupFixture {
    TempInstall install;
    TempInstall diskHolder;
    // The first field is where the files go. The second is only the name shown in messages, as the
    // display test shows.
    BackupDisk disk{diskHolder.root() / "usb", "E:"};
    Files files;

    BackupFixture() {
        std::filesystem::create_directories(disk.root);
        for (InstallFile file : kBackupSet) install.write(file, contentOf(file, "data"));
        // repair.ini and the admin log lie outside the backup set, and the tests check that they
        // survive untouched.
        install.write(InstallFile::Repair, crlf({"REPAIRMAN"}));
        install.write(InstallFile::AdminLog, crlf({"a log line"}));
    }
    std::filesystem::path onDisk(InstallFile file) const {
        return disk.root / std::string(diskFileName(file));
    }
    void putOnDisk(std::string_view generation) const {
        for (InstallFile file : kBackupSet) writeBytes(onDisk(file), contentOf(file, generation));
    }
};

// The set's order is the order the files are copied in, which the failure tests rely on.
TEST(BackupSet, IsTheTenDataFilesInTheirOrderWithBareNames) {
    std::vector<std::string> names;
    for (InstallFile file : kBackupSet) names.emplace_back(diskFileName(file));
    EXPECT_EQ(names, (std::vector<std::string>{"prog.ini", "mcpass.ini", "aprefs.ini", "boot.ini",
                                               "welcome.ini", "delete.ini", "pfile.ini",
                                               "usernams.ini", "disable.ini", "cpass.ini"}));
}

// display joins the display name, not the root, to the file's disk name.
TEST(BackupDiskDisplay, JoinsRootAndNameWithOneSeparator) {
    const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
    EXPECT_EQ((BackupDisk{"/x", "E:"}.display(InstallFile::Welcome)), "E:" + sep + "welcome.ini");
    // With a display root of "/", the separator is not doubled.
    EXPECT_EQ((BackupDisk{"/", "/"}.display(InstallFile::AskForPassword)), "/prog.ini");
    EXPECT_EQ((BackupDisk{"/x", "/media/usb"}.display(InstallFile::Passwords)),
              "/media/usb" + sep + "pfile.ini");
}

TEST(Backup, ReplacesAnOlderBackupWithTheTenFilesByteForByteAndNothingElse) {
    BackupFixture<RealFileSystem> f;
    f.putOnDisk("older");
    // A disk written elsewhere may spell a name in capitals: it is the same file.
    std::filesystem::remove(f.onDisk(InstallFile::Passwords));
    // The lower-case copy is removed so that only the capitalised one remains. The backup must
    // write into it rather than add pfile.ini beside it.
    writeBytes(f.disk.root / "PFILE.INI", "older");

    ASSERT_TRUE(BackupFiles(f.files, f.install.dir(), f.disk).ok());

    std::set<std::string> expected = backupSetNames();
    expected.erase("pfile.ini");
    expected.insert("PFILE.INI");
    EXPECT_EQ(entriesOf(f.disk.root), expected);
    for (InstallFile file : kBackupSet) {
        // Each copy is read through fileOf, which must reach PFILE.INI too.
        EXPECT_EQ(readBytes(f.disk.fileOf(file)), contentOf(file, "data")) << file;
    }
    // A backup leaves repair.ini as it was.
    EXPECT_EQ(f.install.read(InstallFile::Repair), crlf({"REPAIRMAN"}));
}

TEST(Backup, StopsAtAMissingDataFileWithTheFilesBeforeItOnTheDisk) {
    BackupFixture<RealFileSystem> f;
    f.install.remove(InstallFile::Welcome);

    const TransferResult result = BackupFiles(f.files, f.install.dir(), f.disk);

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.status.file(), InstallFile::Welcome);
    EXPECT_EQ(result.status.operation(), FileOperation::Read);
    // Welcome is fifth in the set, so the four files before it were copied and the copying stopped
    // there.
    EXPECT_EQ(entriesOf(f.disk.root),
              (std::set<std::string>{"prog.ini", "mcpass.ini", "aprefs.ini", "boot.ini"}));
    // With the system's reason, where it gives one.
    const std::string reason = test::kOnWindows ? "" : " (no such file or directory)";
    EXPECT_EQ(backupFailureText(result, f.install.dir(), f.disk),
              "The file " + f.install.dir().display(messagePath(InstallFile::Welcome)) + " " +
                  std::string(failureVerb(FileOperation::Read)) + reason +
                  ", so it was not copied to " + f.disk.display(InstallFile::Welcome) +
                  ".  The backup was not completed.");
}

// For a terminal, both files are named as they are on disk, whatever the case of their names,
// and the system's reason follows.
TEST(Backup, AFailureNamesTheFileAndItsCopyAsTheyAreOnDisk) {
    BackupFixture<RealFileSystem> f;
    const std::filesystem::path data = f.install.root() / "data";
    // The data directory and pfile.ini are given capitals so the message can be checked to use the
    // names as they are on disk.
    test::respell(data, f.install.root() / "DATA");
    test::respell(f.install.root() / "DATA/pfile.ini", f.install.root() / "DATA/PFILE.INI");
    std::filesystem::create_directory(f.disk.root / "PFILE.INI");  // no file can replace it

    const TransferResult result = BackupFiles(f.files, f.install.dir(), f.disk);

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.status.file(), InstallFile::Passwords);
    const std::string reason = test::kOnWindows ? "" : " (is a directory)";
    // With FileNaming::RealPath, the source is named by its full respelled path, while the disk
    // side uses the display name E:.
    EXPECT_EQ(backupFailureText(result, f.install.dir(), f.disk, FileNaming::RealPath),
              "The file " + f.install.dir().text() + test::native("/DATA/PFILE.INI") +
                  " could not be written to E:" + test::native("/PFILE.INI") + reason +
                  ".  The backup was not completed.");
}

TEST(Backup, ToAFolderThatIsNotThereFailsNamingTheFolder) {
    BackupFixture<RealFileSystem> f;
    const BackupDisk gone{f.disk.root / "no such directory", "F:"};

    const TransferResult result = BackupFiles(f.files, f.install.dir(), gone);

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.status.file(), InstallFile::AskForPassword);
    EXPECT_EQ(result.status.operation(), FileOperation::Write);
    // folderMissing lets the message name the folder instead of a file. The failure is the first
    // write, that of prog.ini.
    EXPECT_TRUE(result.folderMissing);
    EXPECT_EQ(backupFailureText(result, f.install.dir(), gone),
              "The folder F: does not exist.  The backup was not completed.");
    // The backup does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(gone.root));
}

TEST(Backup, ReplacesALinkOnTheDiskInsteadOfWritingThroughIt) {
    if (test::kOnWindows) GTEST_SKIP() << test::kNoLinksOnWindows;
    BackupFixture<RealFileSystem> f;
    const auto elsewhere = f.diskHolder.root() / "elsewhere.txt";
    writeBytes(elsewhere, "not to be touched");
    // pfile.ini on the disk is a link to a file outside the backup set.
    std::filesystem::create_symlink(elsewhere, f.onDisk(InstallFile::Passwords));

    ASSERT_TRUE(BackupFiles(f.files, f.install.dir(), f.disk).ok());

    // The link's target keeps its bytes, and the link itself becomes an ordinary file holding the
    // new copy.
    EXPECT_EQ(readBytes(elsewhere), "not to be touched");
    EXPECT_FALSE(std::filesystem::is_symlink(f.onDisk(InstallFile::Passwords)));
    EXPECT_EQ(readBytes(f.onDisk(InstallFile::Passwords)),
              contentOf(InstallFile::Passwords, "data"));
}

// Every file operation of a backup over an older one fails in turn, with whole and with short
// failing writes: the copies before the failing file are new, the ones after it old, the failing
// one whole in either generation, and no temporary is left on the disk.
TEST(Backup, AFailingOperationAtAnyPositionLeavesEveryDiskFileWhole) {
    std::set<InstallFile> failedFiles;
    for (const bool shortWrites : {false, true}) {
        // n counts the file operation to fail. The loop ends at the first n past the backup's last
        // operation, when no fault was injected.
        for (long n = 1;; ++n) {
            BackupFixture<FaultyFileSystem> f;
            f.putOnDisk("older");
            // In the second round a failing write also writes only part of its data, which must
            // still leave no partial file.
            if (shortWrites) f.files.makeFailingWritesShort();
            f.files.failOperation(n);
            const TransferResult result = BackupFiles(f.files, f.install.dir(), f.disk);
            if (!f.files.faultInjected()) {
                EXPECT_TRUE(result.ok());
                break;
            }
            SCOPED_TRACE("operation " + std::to_string(n));
            ASSERT_FALSE(result.ok());
            failedFiles.insert(result.status.file());
            // No temporary or extra file remains: the disk holds exactly the ten names.
            EXPECT_EQ(entriesOf(f.disk.root), backupSetNames());
            bool beforeFailure = true;
            for (InstallFile file : kBackupSet) {
                const std::string onDisk = readBytes(f.onDisk(file));
                if (file == result.status.file()) {
                    beforeFailure = false;
                    EXPECT_TRUE(onDisk == contentOf(file, "older") ||
                                onDisk == contentOf(file, "data"))
                        << file;
                } else {
                    EXPECT_EQ(onDisk, contentOf(file, beforeFailure ? "data" : "older")) << file;
                }
            }
        }
    }
    // Across all positions, each of the ten files was at some point the failing one.
    EXPECT_EQ(failedFiles, std::set<InstallFile>(kBackupSet.begin(), kBackupSet.end()));
}

TEST(Restore, ReplacesTheTenDataFilesByteForByteAndLeavesTheRestAlone) {
    BackupFixture<RealFileSystem> f;
    f.putOnDisk("disk");
    f.install.remove(InstallFile::Welcome);  // never saved here: the restore brings it

    // Welcome was removed from data, so the restore creates it as well as replacing the others.
    ASSERT_TRUE(RestoreFiles(f.files, f.install.dir(), f.disk).ok());

    for (InstallFile file : kBackupSet) {
        EXPECT_EQ(f.install.read(file), contentOf(file, "disk")) << file;
        EXPECT_EQ(readBytes(f.onDisk(file)), contentOf(file, "disk")) << file;
    }
    EXPECT_EQ(f.install.read(InstallFile::Repair), crlf({"REPAIRMAN"}));
    EXPECT_EQ(f.install.read(InstallFile::AdminLog), crlf({"a log line"}));
    // Only the ten files and repair.ini are in data afterwards: the restore brings back
    // welcome.ini and leaves no temporary.
    std::set<std::string> dataFiles = backupSetNames();
    dataFiles.insert("repair.ini");
    EXPECT_EQ(entriesOf(f.install.root() / "data"), dataFiles);
}

TEST(Restore, FromADiskLackingAnyOneFileReplacesNothing) {
    // Whichever single file is missing, the failure is a Read of it and every data file keeps the
    // "data" generation.
    for (InstallFile missing : kBackupSet) {
        SCOPED_TRACE(std::string(openedPath(missing)));
        BackupFixture<RealFileSystem> f;
        f.putOnDisk("disk");
        std::filesystem::remove(f.onDisk(missing));

        const TransferResult result = RestoreFiles(f.files, f.install.dir(), f.disk);

        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.status.file(), missing);
        EXPECT_EQ(result.status.operation(), FileOperation::Read);
        for (InstallFile file : kBackupSet) {
            EXPECT_EQ(f.install.read(file), contentOf(file, "data")) << file;
        }
    }
}

TEST(Restore, TakesADiskFileWhateverTheCaseOfItsName) {
    BackupFixture<RealFileSystem> f;
    f.putOnDisk("disk");
    // Only the disk's spelling changes, and the restore must still find WELCOME.INI.
    std::filesystem::rename(f.onDisk(InstallFile::Welcome), f.disk.root / "WELCOME.INI");

    ASSERT_TRUE(RestoreFiles(f.files, f.install.dir(), f.disk).ok());
    EXPECT_EQ(f.install.read(InstallFile::Welcome), contentOf(InstallFile::Welcome, "disk"));
}

// Every file operation of a restore fails in turn, with a data file missing beforehand as well:
// the data directory ends exactly as it was, with no temporary left in it.
TEST(Restore, AFailingOperationAtAnyPositionLeavesTheDataAsBefore) {
    // For each failing operation, the files named by a failing status. The end checks that every
    // file failed at a Read and at a Write.
    std::map<FileOperation, std::set<InstallFile>> failedFiles;
    for (const bool welcomeMissing : {false, true}) {
        for (long n = 1;; ++n) {
            BackupFixture<FaultyFileSystem> f;
            f.putOnDisk("disk");
            // With welcome.ini absent beforehand, a failed restore must leave it absent, not
            // half-restored.
            if (welcomeMissing) f.install.remove(InstallFile::Welcome);
            const std::set<std::string> dataBefore = entriesOf(f.install.root() / "data");
            f.files.failOperation(n);
            const TransferResult result = RestoreFiles(f.files, f.install.dir(), f.disk);
            const bool injected = f.files.faultInjected();
            // The next program to start clears up what a failure in the clearing up left.
            f.files.failOperation(0);
            test::FixedClock clock;
            EventLogs logs(f.files, f.install.dir(), clock);
            (void)RecoverStoppedChange(f.files, f.install.dir(), logs);
            if (!injected) {
                // The first n with no fault injected is a normal restore, which must succeed.
                EXPECT_TRUE(result.ok());
                break;
            }
            SCOPED_TRACE("operation " + std::to_string(n) +
                         (welcomeMissing ? " without welcome.ini" : ""));
            if (result.ok()) {
                // Only the clearing up after the last file failed: the restore stands whole.
                std::set<std::string> restored = dataBefore;
                restored.insert("welcome.ini");
                EXPECT_EQ(entriesOf(f.install.root() / "data"), restored);
                for (InstallFile file : kBackupSet) {
                    EXPECT_EQ(f.install.read(file), contentOf(file, "disk")) << file;
                }
                continue;
            }
            // dataPutBack reports that the files already replaced were put back.
            EXPECT_TRUE(result.dataPutBack);
            failedFiles[result.status.operation()].insert(result.status.file());
            EXPECT_EQ(entriesOf(f.install.root() / "data"), dataBefore);
            for (InstallFile file : kBackupSet) {
                // The absent welcome.ini has no content to compare, and dataBefore already shows
                // that it stays absent.
                if (welcomeMissing && file == InstallFile::Welcome) continue;
                EXPECT_EQ(f.install.read(file), contentOf(file, "data")) << file;
            }
        }
    }
    const std::set<InstallFile> all(kBackupSet.begin(), kBackupSet.end());
    EXPECT_EQ(failedFiles[FileOperation::Read], all);
    // The journal of the change may fail too, and says so.
    std::set<InstallFile> written = all;
    written.insert(InstallFile::ChangeJournal);
    EXPECT_EQ(failedFiles[FileOperation::Write], written);
}

}  // namespace
}  // namespace dw
