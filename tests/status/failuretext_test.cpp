/*
 * Tests how a Status or a place failure is turned into a message for a person. By default
 * failureText names the file as the InstallDir's shown root plus the upper-case name; with
 * FileNaming::RealPath the names take their case on disk. The message says whether the file could
 * not be opened, written or created, adds the system's reason in brackets, and ends with the
 * sentence its Consequence chooses. A backup names the copy it was making, and
 * changeFailureConsequence chooses between NothingChanged and RemainingNotMade. Status itself
 * reports success, whether the log was written and the failed file.
 */
#include "status/failuretext.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/tempinstall.h"
#include "support/testsystem.h"

namespace dw {
namespace {

TEST(FailureTextTest, NamesTheFileWhatFailedAndWhatFollows) {
    // The first argument is the directory on disk and the second is the root the message shows.
    // The default naming prints the second with upper-case names.
    const InstallDir dir("/opt/dw", "C:\\DW");
    struct Case {
        Status status;
        Consequence consequence;
        std::string text;
    };
    // The operations map to "written", "opened" and "created". Each Consequence adds its own
    // closing sentence after two blanks.
    const Case cases[] = {
        {Status::failure(InstallFile::Passwords, FileOperation::Write),
         Consequence::RemainingNotMade,
         "The file C:\\DW" + test::native("/DATA/PFILE.INI") +
             " could not be written.  The remaining changes were not "
             "made."},
        {Status::failure(InstallFile::UserNames, FileOperation::Read), Consequence::NothingChanged,
         "The file C:\\DW" + test::native("/DATA/USERNAMS.INI") +
             " could not be opened.  Nothing was changed."},
        {Status::failure(InstallFile::Admins, FileOperation::Create), Consequence::ProgramEnds,
         "The file C:\\DW" + test::native("/DATA/APREFS.INI") +
             " could not be created.  Doorwarden will now exit."},
        {Status::failure(InstallFile::Repair, FileOperation::Write), Consequence::DeletionStopped,
         "The file C:\\DW" + test::native("/DATA/REPAIR.INI") +
             " could not be written.  The deletion was stopped."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureText(c.status, dir, c.consequence), c.text);
    }
    // A failure of the administration log has its own fixed text, which says the changes
    // themselves were made.
    EXPECT_EQ(logFailureText(dir), "The file C:\\DW" + test::native("/LOGS/ADMIN.TXT") +
                                       " could not be written.  The changes were made but "
                                       "are not recorded in the administration log.");
}

// On a terminal the file is named by the path it is opened at, as a person would type it.
TEST(FailureTextTest, TheRealPathNamesTheFileAsItIsOpened) {
    // With RealPath the names are lower case, as the program opens them, and the root is still the
    // second argument.
    const InstallDir dir("/opt/dw", "/opt/dw");
    EXPECT_EQ(failureText(Status::failure(InstallFile::Passwords, FileOperation::Write), dir,
                          Consequence::NothingChanged, FileNaming::RealPath),
              "The file /opt/dw" + test::native("/data/pfile.ini") +
                  " could not be written.  Nothing was changed.");
    EXPECT_EQ(logFailureText(dir, FileNaming::RealPath),
              "The file /opt/dw" + test::native("/logs/admin.txt") +
                  " could not be written.  The changes were made but "
                  "are not recorded in the administration log.");
}

// A failed change put everything back, unless a file could not be, or a Save's earlier step
// stays written.
TEST(FailureTextTest, AFailedChangeSaysWhatItLeftChanged) {
    // Without more information, a failed change counts as having changed nothing.
    const Status failed = Status::failure(InstallFile::Admins, FileOperation::Write);
    EXPECT_EQ(changeFailureConsequence(failed), Consequence::NothingChanged);
    // Passing true, or a status marked leavingFilesChanged, turns this into RemainingNotMade.
    EXPECT_EQ(changeFailureConsequence(failed, true), Consequence::RemainingNotMade);
    EXPECT_EQ(changeFailureConsequence(failed.leavingFilesChanged()),
              Consequence::RemainingNotMade);
}

// A backup names the file it was copying and the copy it was making; a failure of a place names
// the place. The program's end is worded as for a file.
TEST(FailureTextTest, CopiesAndPlacesAreWordedLikeFiles) {
    const InstallDir dir("/opt/dw", "C:\\DW");
    // A read failure during a backup says the file was not copied to the target. A write failure,
    // below, says it could not be written to the target instead.
    EXPECT_EQ(failureText(Status::failure(InstallFile::Welcome, FileOperation::Read), dir,
                          Consequence::BackupStopped, "A:\\welcome.ini"),
              "The file C:\\DW" + test::native("/DATA/WELCOME.INI") +
                  " could not be opened, so it was not copied to A:\\welcome.ini.  The backup "
                  "was not completed.");
    EXPECT_EQ(failureText(Status::failure(InstallFile::Passwords, FileOperation::Write), dir,
                          Consequence::BackupStopped, "/media/usb/pfile.ini"),
              "The file C:\\DW" + test::native("/DATA/PFILE.INI") +
                  " could not be written to /media/usb/pfile.ini.  The backup was not completed.");
    struct Case {
        PlaceFailure failure;
        const char* place;
        Consequence consequence;
        const char* text;
    };
    // OnlyRead adds no closing sentence, so the text ends after the first sentence. A lock failure
    // calls the place a directory, and a missing one calls it a folder.
    const Case cases[] = {
        {PlaceFailure::FolderMissing, "F:", Consequence::BackupStopped,
         "The folder F: does not exist.  The backup was not completed."},
        {PlaceFailure::CannotLock, "C:\\DW\\DATA", Consequence::ProgramEnds,
         "The directory C:\\DW\\DATA cannot be locked, so the program cannot make sure that "
         "only one copy is open.  Doorwarden will now exit."},
        {PlaceFailure::FolderMissing, "/mnt/backup", Consequence::OnlyRead,
         "The folder /mnt/backup does not exist."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureText(c.failure, c.place, c.consequence), c.text) << c.text;
    }
}

// The system's reason, where the file system gave one, follows what failed in brackets, in
// every wording, after the name of the file it was about when that is another; a success takes
// none.
TEST(FailureTextTest, TheReasonFollowsWhatFailed) {
    const InstallDir dir("/opt/dw", "C:\\DW");
    const std::string link = "it is a symbolic link owned by another user, which is not followed";
    // because attaches a cause made of a file name and the system's reason.
    const Status unreadable =
        Status::failure(InstallFile::Admins, FileOperation::Read).because({"APREFS.INI", link});
    // The cause names the failed file itself, so only the reason goes in the brackets.
    EXPECT_EQ(failureText(unreadable, dir, Consequence::NothingChanged),
              "The file C:\\DW" + test::native("/DATA/APREFS.INI") + " could not be opened (" +
                  link + ").  Nothing was changed.");
    // The cause names another file, cpass.tmp, so the brackets give "name: reason", while the
    // message still names cpass.ini.
    EXPECT_EQ(failureText(Status::failure(InstallFile::CanChange, FileOperation::Write)
                              .because({"cpass.tmp", "is a directory"}),
                          dir, Consequence::DeletionStopped, FileNaming::RealPath),
              "The file C:\\DW" + test::native("/data/cpass.ini") +
                  " could not be written (cpass.tmp: is a directory).  The deletion was stopped.");
    // welcome.ini is the failed file in another case, and its name is left out. The reason goes
    // before the part about the copy.
    EXPECT_EQ(failureText(Status::failure(InstallFile::Welcome, FileOperation::Read)
                              .because({"welcome.ini", "no such file or directory"}),
                          dir, Consequence::BackupStopped, "A:\\welcome.ini"),
              "The file C:\\DW" + test::native("/DATA/WELCOME.INI") +
                  " could not be opened (no such file or directory), so it was not copied to "
                  "A:\\welcome.ini.  The backup was not completed.");
    // For a write to a copy, the bracket follows the target path and names the temporary file.
    EXPECT_EQ(failureText(Status::failure(InstallFile::Passwords, FileOperation::Write)
                              .because({"pfile.ini.new", "permission denied"}),
                          dir, Consequence::BackupStopped, "/media/usb/pfile.ini"),
              "The file C:\\DW" + test::native("/DATA/PFILE.INI") +
                  " could not be written to /media/usb/pfile.ini (pfile.ini.new: permission "
                  "denied).  The backup was not completed.");
    // A success takes no cause, so its reason stays empty.
    EXPECT_EQ(Status::success().because({"x", link}).cause().reason, "");
    // leavingFilesChanged keeps the cause it was given.
    EXPECT_EQ(unreadable.leavingFilesChanged().cause().reason, link);
}

// On a terminal the file is named as it is on disk: each name in the case it has there, and one
// that is not there yet as the program makes it.
TEST(FailureTextTest, TheRealPathTakesTheCaseOfTheNamesOnDisk) {
    test::TempInstall install;
    // The data directory now exists only as DATA, and inside it APREFS.INI exists in upper case.
    test::respell(install.root() / "data", install.root() / "DATA");
    install.write("DATA/APREFS.INI", "");
    const InstallDir dir(install.root(), "/dw");
    EXPECT_EQ(failureText(Status::failure(InstallFile::Admins, FileOperation::Write), dir,
                          Consequence::NothingChanged, FileNaming::RealPath),
              "The file /dw" + test::native("/DATA/APREFS.INI") +
                  " could not be written.  Nothing was changed.");
    // repair.ini does not exist, so it is shown in the program's lower-case spelling, inside the
    // DATA directory as it is spelled on disk.
    EXPECT_EQ(failureText(Status::failure(InstallFile::Repair, FileOperation::Create), dir,
                          Consequence::NothingChanged, FileNaming::RealPath),
              "The file /dw" + test::native("/DATA/repair.ini") +
                  " could not be created.  Nothing was changed.");
}

TEST(StatusTest, SuccessNamesNoFile) {
    EXPECT_TRUE(Status::success().ok());
    // Both kinds of success count as ok; only successWithoutLog reports that the log was not
    // written.
    EXPECT_TRUE(Status::success().logWritten());
    EXPECT_TRUE(Status::successWithoutLog().ok());
    EXPECT_FALSE(Status::successWithoutLog().logWritten());
    EXPECT_EQ(Status::successWithoutLog().failedFile(), "");
    EXPECT_EQ(Status::success().failedFile(), "");
    // The failed file is given relative to the root with backslashes and upper case, whatever the
    // platform.
    EXPECT_EQ(Status::failure(InstallFile::AdminLog, FileOperation::Write).failedFile(),
              "\\LOGS\\ADMIN.TXT");
}

}  // namespace
}  // namespace dw
