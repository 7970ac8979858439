// The Backup and Restore dialogs driven through their widgets, over a fake list of drives whose
// "disk" is a scratch directory, with the files compared byte for byte.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "app/dialogregistry.h"
#include "fakes/fakemainwindow.h"
#include "fakes/fakeplatform.h"
#include "platform/session.h"
#include "status/failuretext.h"
#include "support/dialogtestkit.h"
#include "support/forwardingfilesystem.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"
#include "support/wayouttestkit.h"
#include "ui/backup/backupForm.h"
#include "ui/backup/restoreForm.h"
#include "ui/platform/qtext1252.h"

namespace dw::test {
namespace {

// These are the texts of the boxes the dialogs show, compared exactly as the user sees them.
const QString kBackupDone = QStringLiteral(
    "Backup was completed successfully!  Please label the disk 'Doorwarden Restore Disk'");
const QString kRestoreDone = QStringLiteral("Restore complete.  Click OK to exit the program.");
const QString kRestoreError = QStringLiteral(
    "An error occurred while trying to copy a file.  Make sure you have inserted a Doorwarden "
    "Restore Disk.");

// What the fake drives offer and what the folder picker answers; the test keeps it, the dialog
// owns the fake that reads it.
struct DriveScript {
    // Returned unchanged on every call. The test below shows that entries with a true third field
    // are listed before the others.
    std::vector<BackupVolume> volumes;
    // An empty folder stands for a cancelled picker.
    QString pickedFolder;
    // Counts the calls to chooseFolder, so a test can tell whether the picker opened at all.
    int foldersAsked = 0;
};

class FakeBackupDrives final : public BackupDrives {
  public:
    // The fake keeps a reference, so the script must outlive every dialog given this fake. The
    // fixture's member does, because each dialog is local to its test.
    explicit FakeBackupDrives(DriveScript& script) : script_(script) {}
    std::vector<BackupVolume> volumes() override { return script_.volumes; }
    QString chooseFolder(QWidget*) override {
        ++script_.foldersAsked;
        return script_.pickedFolder;
    }

  private:
    DriveScript& script_;
};

// Every path given to the dialogs, and every expected list text, goes through this one conversion.
QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Each file's content names its generation and the file's opened path, and ends in a non-ASCII
// byte. A copy from the wrong generation, to the wrong name, or through a text conversion
// therefore compares unequal. For example, contentOf(file, "data") in the installation differs
// from contentOf(file, "disk") on the disk.
std::string contentOf(InstallFile file, std::string_view generation) {
    return crlf({std::string(generation), std::string(openedPath(file)), "caf\xE9"});
}

class BackupFormsTest : public ::testing::Test {
  protected:
    // The installation holds the backup set as generation "data", plus a repair file outside the
    // set, which the tests check is neither copied nor replaced. The installation's parent is the
    // non-removable volume, and the scratch "usb" directory is the removable one.
    BackupFormsTest() {
        std::filesystem::create_directories(diskRoot);
        for (InstallFile file : kBackupSet) install.write(file, contentOf(file, "data"));
        install.write(InstallFile::Repair, crlf({"REPAIRMAN"}));
        drives.volumes = {{qtPath(install.root().parent_path()), QStringLiteral("SYSTEM"), false},
                          {qtPath(diskRoot), QStringLiteral("USB"), true}};
    }

    template <typename Dialog>
    std::unique_ptr<Dialog> open() {
        // Each dialog gets a new fake over the same script, so changes to `drives` made before
        // opening take effect. The main window is only shown here; disabling it is the dialog's
        // own work.
        auto dialog = std::make_unique<Dialog>(DialogContext{fake.platform, session, mainWindow},
                                               std::make_unique<FakeBackupDrives>(drives));
        mainWindow.show();
        dialog->show();
        return dialog;
    }

    std::filesystem::path onDisk(InstallFile file) const {
        return diskRoot / std::string(diskFileName(file));
    }
    // Paths are relative to diskHolder's root, and diskRoot is its "usb" directory.
    void putOnDisk(std::string_view generation) const {
        for (InstallFile file : kBackupSet) {
            diskHolder.write("usb/" + std::string(diskFileName(file)), contentOf(file, generation));
        }
    }
    // Every file of the installation, by relative path; the change lock, which a change leaves
    // in place, aside.
    std::map<std::string, std::string> snapshot() const {
        // Comparing snapshots taken before and after an action catches any file added, removed or
        // changed anywhere in the installation, not only in the backup set.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(install.root())) {
            if (!entry.is_regular_file() || entry.path().extension() == ".lck") continue;
            const auto relative =
                std::filesystem::relative(entry.path(), install.root()).generic_string();
            files[relative] = install.read(relative);
        }
        return files;
    }
    // The icon of the last box shown.
    MessageIcon lastIcon() const {
        EXPECT_FALSE(fake.messages.shown().empty());
        // The fallback keeps back() off an empty list once the expectation above has already
        // failed.
        return fake.messages.shown().empty() ? MessageIcon::Exclamation
                                             : fake.messages.shown().back().icon;
    }
    static QComboBox* driveList(QWidget& dialog) { return control<QComboBox>(dialog, "Drive1"); }
    // Opens the list, highlights entry `row` and presses Enter there, as the keyboard does.
    static void chooseFromOpenList(QComboBox* list, int row) {
        // The row is accepted with Enter on the open popup instead of by setting the index, so the
        // dialog sees it as a user's choice.
        list->showPopup();
        ASSERT_TRUE(list->view()->isVisible());
        list->view()->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list->view(), Qt::Key_Return);
        EXPECT_FALSE(list->view()->isVisible());
    }

    TempInstall install;
    TempInstall diskHolder;
    std::filesystem::path diskRoot = diskHolder.root() / "usb";
    DriveScript drives;
    FakePlatform fake;
    Session session{install.dir()};
    FakeMainWindow mainWindow;
};

TEST_F(BackupFormsTest, TheTwinsHaveTheirControlsCaptionsAndLayout) {
    // The two dialogs differ only in title, one clause of the explanation, the action button's
    // name and the captions. Everything else is checked against the same values for both, geometry
    // included.
    struct Case {
        std::function<std::unique_ptr<DriveCopyDialog>()> open;
        QString title;
        QString explained;
        const char* action;
        QString actionCaption;
        QString cancelCaption;
    };
    const Case cases[] = {
        {[this] { return open<backupForm>(); }, QStringLiteral("Backup"),
         QStringLiteral("backup all of Doorwarden's files, choose a drive and then click Backup."),
         "Backup", QStringLiteral("Backup"), QStringLiteral("Cancel")},
        {[this] { return open<restoreForm>(); }, QStringLiteral("Restore"),
         QStringLiteral("restore all of Doorwarden's files, choose a drive and then click "
                        "Restore."),
         "restore", QStringLiteral("&Restore"), QStringLiteral("&Cancel")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        auto dialog = c.open();
        EXPECT_EQ(dialog->windowTitle(), c.title);
        const QString label1 =
            QStringLiteral(
                "It is recommended that you make monthly or weekly backups.  Then, if "
                "your files get corrupted or somebody modifies them, you can restore "
                "them to their original state.  To ") +
            c.explained;
        // Both dialogs share the same rectangles; only the action button's name and the two button
        // captions change.
        expectControls(
            *dialog,
            {
                {"Label1", "QLabel", label1, {}, QRect(120, 120, 4560, 1335)},
                {"Label2", "QLabel", QStringLiteral("Drive:"), {}, QRect(120, 1650, 600, 255)},
                {"Drive1", "QComboBox", {}, {}, QRect(780, 1620, 3900, 315)},
                {"command3d1", "QPushButton", c.cancelCaption, {}, QRect(2190, 2385, 1215, 375)},
                {c.action, "QPushButton", c.actionCaption, {}, QRect(3465, 2385, 1215, 375)},
            });
        EXPECT_TRUE(control<QLabel>(*dialog, "Label1")->wordWrap());
        EXPECT_TRUE(control<QPushButton>(*dialog, c.action)->isDefault());
        // Making the list the label's buddy ties the "Drive:" label to the list.
        EXPECT_EQ(control<QLabel>(*dialog, "Label2")->buddy(), driveList(*dialog));
        expectNoClippedText(*dialog);
        // The long explanation fits its label at the label's width.
        QLabel* explanation = control<QLabel>(*dialog, "Label1");
        // heightForWidth gives the height the wrapped text needs at the label's present width, and
        // that height must fit the label's fixed height.
        EXPECT_LE(explanation->heightForWidth(explanation->width()), explanation->height());
        // Tab goes from the list to the action button and then to Cancel.
        EXPECT_EQ(tabOrder(driveList(*dialog)),
                  (std::vector<std::string>{"Drive1", c.action, "command3d1"}));
    }
}

TEST_F(BackupFormsTest, ScreenReadersHearTheDriveListAsDriveWhateverItShows) {
    const auto dialog = open<backupForm>();
    QComboBox* list = driveList(*dialog);
    // The value check below only means something if the list shows an entry.
    ASSERT_NE(list->currentText(), QString());
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(read, nullptr);
    // The name stays "Drive" whatever is selected; the selected entry's text comes through as the
    // value.
    EXPECT_EQ(read->text(QAccessible::Name), "Drive");
    EXPECT_EQ(read->text(QAccessible::Value), list->currentText());
}

TEST_F(BackupFormsTest, LoadingDisablesTheMainWindowAndListsRemovableMediaFirst) {
    auto dialog = open<backupForm>();
    EXPECT_FALSE(mainWindow.isEnabled());
    QComboBox* list = driveList(*dialog);
    // The list holds the two volumes and the fixed last entry.
    ASSERT_EQ(list->count(), 3);
    // Each entry is the native path followed by the label in brackets. The removable volume is
    // listed first and selected, although the script gives it second.
    EXPECT_EQ(list->itemText(0), QDir::toNativeSeparators(qtPath(diskRoot)) + " [USB]");
    EXPECT_EQ(list->itemText(1),
              QDir::toNativeSeparators(qtPath(install.root().parent_path())) + " [SYSTEM]");
    EXPECT_EQ(list->itemText(2), QStringLiteral("Other folder..."));
    EXPECT_EQ(list->currentIndex(), 0);
}

TEST_F(BackupFormsTest, WithoutRemovableMediaTheVolumeHoldingTheInstallationIsSelected) {
    const QString installRoot = qtPath(install.root());
    // None of these volumes is removable. "/" also holds the installation and comes first, and the
    // near miss is the installation root's path with a suffix added. Even so, the entry chosen
    // must be the installation's parent volume. An entry with an empty label shows its path alone,
    // as "/" does.
    drives.volumes = {{QStringLiteral("/"), {}, false},
                      {installRoot + "-other", QStringLiteral("NEAR MISS"), false},
                      {qtPath(install.root().parent_path()), QStringLiteral("HOLDER"), false},
                      {QStringLiteral("/srv"), {}, false}};
    auto dialog = open<restoreForm>();
    EXPECT_EQ(driveList(*dialog)->currentText(),
              QDir::toNativeSeparators(qtPath(install.root().parent_path())) + " [HOLDER]");
    EXPECT_EQ(driveList(*dialog)->itemText(0), QStringLiteral("/"));
}

TEST_F(BackupFormsTest, BackupCopiesTheTenFilesByteForByteThenUnloads) {
    // An older generation already on the disk proves the backup overwrites existing files.
    putOnDisk("older");
    auto dialog = open<backupForm>();
    // The expected box is registered before the click and verified after it.
    fake.messages.expect(kApplicationTitle, kBackupDone);
    click(*dialog, "Backup");
    fake.messages.verifyAllShown();
    EXPECT_EQ(lastIcon(), MessageIcon::Information);
    for (InstallFile file : kBackupSet) {
        EXPECT_EQ(diskHolder.read("usb/" + std::string(diskFileName(file))),
                  contentOf(file, "data"))
            << file;
    }
    // The repair file is outside the set and must not be copied.
    EXPECT_FALSE(diskHolder.exists("usb/repair.ini"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    // Success hides the dialog and gives the main window back exactly once.
    EXPECT_EQ(mainWindow.returns, 1);
}

TEST_F(BackupFormsTest, AFailedBackupNamesTheFileAndTheTargetAndStaysOpen) {
    // With welcome.ini gone, reading it fails.
    install.remove(InstallFile::Welcome);
    auto dialog = open<backupForm>();
    // The expected text is built by the program's own functions. They take the target as the list
    // shows it (native separators, passed through toCp1252Lossy) and the system's reason, which is
    // empty on Windows.
    const BackupDisk disk{diskRoot, toCp1252Lossy(QDir::toNativeSeparators(qtPath(diskRoot)))};
    const TransferResult expected{
        Status::failure(InstallFile::Welcome, FileOperation::Read)
            .because(test::systemReason("welcome.ini", "no such file or directory"))};
    fake.messages.expect(kApplicationTitle,
                         fromCp1252(backupFailureText(expected, install.dir(), disk)));
    // Enter triggers the default Backup button.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    fake.messages.verifyAllShown();
    EXPECT_EQ(lastIcon(), MessageIcon::Exclamation);
    // A failure leaves the dialog open and the main window still disabled.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
}

TEST_F(BackupFormsTest, OtherFolderBacksUpToThePickedDirectoryOrGoesBackWhenCancelled) {
    const auto folder = diskHolder.root() / "picked";
    std::filesystem::create_directories(folder);
    auto dialog = open<backupForm>();
    QComboBox* list = driveList(*dialog);

    // With pickedFolder empty the picker is cancelled, and the list returns to its first entry.
    chooseFromOpenList(list, list->count() - 1);  // "Other folder...", cancelled
    EXPECT_EQ(drives.foldersAsked, 1);
    EXPECT_EQ(list->currentIndex(), 0);

    drives.pickedFolder = qtPath(folder);
    chooseFromOpenList(list, list->count() - 1);
    // The picked folder becomes the current entry, shown as its native path, while "Other
    // folder..." stays last, so the folder is inserted before it.
    EXPECT_EQ(list->currentText(), QDir::toNativeSeparators(qtPath(folder)));
    EXPECT_EQ(list->itemText(list->count() - 1), QStringLiteral("Other folder..."));

    fake.messages.expect(kApplicationTitle, kBackupDone);
    click(*dialog, "Backup");
    fake.messages.verifyAllShown();
    // AskForPassword's file arrives in the picked folder as prog.ini, and not on the USB volume
    // that was selected before.
    EXPECT_EQ(diskHolder.read("picked/prog.ini"), contentOf(InstallFile::AskForPassword, "data"));
    EXPECT_FALSE(diskHolder.exists("usb/prog.ini"));
}

// Choosing in the drive list never runs the action: Enter in the open list only chooses, a
// cancelled folder pick goes back to the entry before, and the closed list opens no picker.
TEST_F(BackupFormsTest, ChoosingADriveNeverBacksUpOrRestoresByItself) {
    const auto folder = diskHolder.root() / "picked";
    std::filesystem::create_directories(folder);
    // The disk holds generation "disk", so an unwanted restore would change the snapshot below.
    putOnDisk("disk");
    struct Case {
        const char* what;
        bool restore;
        QString picked;  // empty: the picker is cancelled
    };
    const Case cases[] = {
        {"backup, pick cancelled", false, QString()},
        {"restore, pick cancelled", true, QString()},
        {"backup, folder picked", false, qtPath(folder)},
        {"restore, folder picked", true, qtPath(folder)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = snapshot();
        // Reset for each case, because every dialog the loop opens shares `drives`.
        drives.foldersAsked = 0;
        drives.pickedFolder = c.picked;
        std::unique_ptr<DriveCopyDialog> dialog;
        if (c.restore) {
            dialog = open<restoreForm>();
        } else {
            dialog = open<backupForm>();
        }
        QComboBox* list = driveList(*dialog);
        const int otherFolder = list->count() - 1;

        // Moving onto "Other folder..." in the closed list opens nothing.
        QTest::keyClick(list, Qt::Key_End);
        EXPECT_EQ(drives.foldersAsked, 0);
        // Home returns to the first entry before the open list is used.
        QTest::keyClick(list, Qt::Key_Home);

        chooseFromOpenList(list, otherFolder);
        EXPECT_EQ(drives.foldersAsked, 1);
        // A cancelled pick returns to entry 0. A picked folder stays current at the index "Other
        // folder..." had before, because the folder is inserted ahead of that entry.
        EXPECT_EQ(list->currentIndex(), c.picked.isEmpty() ? 0 : otherFolder);
        EXPECT_TRUE(fake.messages.shown().empty());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(fake.programEnd.ended());
        // No box, no program end, the installation unchanged and the folder still empty: choosing
        // alone copied nothing in either direction.
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        // The dialog is closed before the next case opens a new one on the same main window.
        dialog->close();
    }
}

TEST_F(BackupFormsTest, WithNoDriveSelectedNothingIsCopiedAnywhere) {
    // Without volumes, the dialogs open with no drive selected.
    drives.volumes.clear();
    const auto before = snapshot();
    auto backup = open<backupForm>();
    // Backup names the problem, while restore shows its generic copy error.
    fake.messages.expect(kApplicationTitle, QStringLiteral("Please choose a drive to back up to."));
    click(*backup, "Backup");
    fake.messages.verifyAllShown();
    EXPECT_TRUE(backup->isVisible());
    backup->close();

    auto restore = open<restoreForm>();
    fake.messages.expect(kApplicationTitle, kRestoreError);
    click(*restore, "restore");
    fake.messages.verifyAllShown();
    EXPECT_TRUE(restore->isVisible());
    EXPECT_EQ(snapshot(), before);
    // A prog.ini in the working directory would mean an empty target had been taken as the current
    // directory.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("prog.ini")));
}

TEST_F(BackupFormsTest, RestoreFromADiskLackingWelcomeReplacesNothingAndStaysOpen) {
    putOnDisk("disk");
    // Welcome is missing from the disk, and the snapshot proves no other file was replaced before
    // the gap was found.
    std::filesystem::remove(onDisk(InstallFile::Welcome));
    const auto before = snapshot();
    auto dialog = open<restoreForm>();
    fake.messages.expect(kApplicationTitle, kRestoreError);
    click(*dialog, "restore");
    fake.messages.verifyAllShown();
    EXPECT_EQ(lastIcon(), MessageIcon::Exclamation);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_FALSE(fake.programEnd.ended());
}

TEST_F(BackupFormsTest, ACompleteRestoreReplacesTheTenFilesAndEndsTheProgram) {
    putOnDisk("disk");
    auto dialog = open<restoreForm>();
    fake.messages.expect(kApplicationTitle, kRestoreDone);
    // Enter triggers the default restore button.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    fake.messages.verifyAllShown();
    EXPECT_EQ(lastIcon(), MessageIcon::Information);
    // A complete restore ends the program once, after its box.
    EXPECT_EQ(fake.programEnd.endCount, 1);
    for (InstallFile file : kBackupSet) {
        EXPECT_EQ(install.read(file), contentOf(file, "disk")) << file;
    }
    // The repair file is outside the set and keeps its own content.
    EXPECT_EQ(install.read(InstallFile::Repair), crlf({"REPAIRMAN"}));
}

// A data directory that refuses every rename after the restore's journal and its first file:
// the second file cannot be replaced and the first cannot be put back.
class SecondRenameFails final : public ForwardingFileSystem {
  public:
    // The counter grows on every call, failed calls included. The first two calls reach the real
    // file system; every later call fails without reaching it.
    bool rename(const Path& from, const Path& to) override {
        return ++renames_ <= 2 && ForwardingFileSystem::rename(from, to);
    }

  private:
    int renames_ = 0;
};

TEST_F(BackupFormsTest, ARestoreThatCannotPutBackWhatItReplacedSaysWhichFileFailed) {
    putOnDisk("disk");
    SecondRenameFails files;
    // The fake platform with its files routed through the failing file system. The dialog is
    // therefore built by hand instead of through open<>.
    Platform platform = fake.withFiles(files);
    auto dialog = std::make_unique<restoreForm>(DialogContext{platform, session, mainWindow},
                                                std::make_unique<FakeBackupDrives>(drives));
    dialog->show();
    // Two boxes are expected in order: the generic copy error, then the failure text for
    // MustChange's write with the RemainingNotMade consequence.
    fake.messages.expect(kApplicationTitle, kRestoreError);
    fake.messages.expect(
        kApplicationTitle,
        fromCp1252(failureText(Status::failure(InstallFile::MustChange, FileOperation::Write),
                               install.dir(), Consequence::RemainingNotMade)));
    click(*dialog, "restore");
    fake.messages.verifyAllShown();
    // The program does not end, and the dialog stays open.
    EXPECT_FALSE(fake.programEnd.ended());
    EXPECT_TRUE(dialog->isVisible());
}

// A data directory where pfile.ini alone cannot be replaced: the six files before it are put
// back, so nothing was restored, and the message says just that.
// pfile.ini cannot be replaced by the restore's new content; the undo's renaming of the kept
// copy back still works.
class PasswordFileCannotBeReplaced final : public ForwardingFileSystem {
  public:
    bool rename(const Path& from, const Path& to) override {
        // Only a rename onto pfile.ini from a name without the .undo extension is refused.
        // Renaming the kept .undo copy back still works, so the undo can complete.
        const bool restoring = to.filename() == "pfile.ini" && from.extension() != ".undo";
        return !restoring && ForwardingFileSystem::rename(from, to);
    }
};

TEST_F(BackupFormsTest, ARestoreThatPutEverythingBackSaysOnceThatNothingWasRestored) {
    putOnDisk("disk");
    const auto before = snapshot();
    PasswordFileCannotBeReplaced files;
    Platform platform = fake.withFiles(files);
    auto dialog = std::make_unique<restoreForm>(DialogContext{platform, session, mainWindow},
                                                std::make_unique<FakeBackupDrives>(drives));
    dialog->show();
    fake.messages.expect(kApplicationTitle, kRestoreError);
    fake.messages.expect(
        kApplicationTitle,
        fromCp1252(failureText(Status::failure(InstallFile::Passwords, FileOperation::Write),
                               install.dir(), Consequence::NothingRestored)));
    click(*dialog, "restore");
    fake.messages.verifyAllShown();
    // Every file is back as it was, and the second box gives the NothingRestored text once.
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(fake.programEnd.ended());
}

TEST_F(BackupFormsTest, EscAndTheCloseBoxCopyNothingAndGiveTheMainWindowBack) {
    putOnDisk("disk");
    const auto before = snapshot();
    // Each opener passes through expectEveryWayOutReturns with two ways, and each way adds one
    // return, so the count ends at four.
    const std::function<std::unique_ptr<DriveCopyDialog>()> openers[] = {
        [this] { return open<backupForm>(); }, [this] { return open<restoreForm>(); }};
    for (const auto& openDialog : openers) {
        std::unique_ptr<DriveCopyDialog> dialog;
        expectEveryWayOutReturns(
            mainWindow,
            [&] {
                // Reassigning destroys the previous way's dialog before the new one is checked.
                dialog = openDialog();
                return dialog.get();
            },
            {
                {"Esc", [&] { QTest::keyClick(driveList(*dialog), Qt::Key_Escape); }},
                {"close box", [&] { dialog->close(); }},
            },
            [&] {
                SCOPED_TRACE(dialog->objectName().toStdString());
                // Neither side changes: the installation matches the snapshot, and the disk still
                // holds generation "disk".
                EXPECT_EQ(snapshot(), before);
                for (InstallFile file : kBackupSet) {
                    EXPECT_EQ(diskHolder.read("usb/" + std::string(diskFileName(file))),
                              contentOf(file, "disk"));
                }
            });
    }
    EXPECT_EQ(mainWindow.returns, 4);
}

// Through the program's own registry, with the machine's real drive list: the dialogs take
// the main window out of use themselves, and Esc gives it back.
TEST_F(BackupFormsTest, TheProgramOpensBothFromItsRegistry) {
    // The real registry and context are used, so the drive list comes from the machine, and only
    // its fixed last entry is checked.
    const DialogContext context(fake.platform, session, mainWindow);
    DialogRegistry registry(mainWindow);
    registerProgramDialogs(registry, context);
    mainWindow.show();
    for (const auto& [id, name] :
         {std::pair{DialogId::Backup, "backupForm"}, std::pair{DialogId::Restore, "restoreForm"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(registry.isAvailable(id));
        // The registry opens the dialog. The fixture never disables the main window here, so the
        // disabled check below is the dialog's own doing.
        registry.open(id);
        QWidget* dialog = registry.loaded(id);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QString::fromLatin1(name));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(mainWindow.isEnabled());
        // The last entry is always there to pick any folder.
        EXPECT_EQ(driveList(*dialog)->itemText(driveList(*dialog)->count() - 1),
                  QStringLiteral("Other folder..."));
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(mainWindow.isEnabled());
    }
}

TEST(BackupDriveFilter, LeavesOutPseudoFileSystemsAndKnowsRemovableMountPoints) {
    // Memory, kernel, overlay and squashfs file systems are left out; ordinary disk formats,
    // including FUSE block devices, are kept.
    for (const char* type : {"tmpfs", "proc", "sysfs", "devtmpfs", "overlay", "squashfs"}) {
        EXPECT_TRUE(isPseudoFileSystem(type)) << type;
    }
    for (const char* type : {"ext4", "vfat", "exfat", "ntfs3", "btrfs", "xfs", "fuseblk"}) {
        EXPECT_FALSE(isPseudoFileSystem(type)) << type;
    }
    // Mount points below a user's directory in /media or /run/media, or directly below /mnt, count
    // as removable. "/", "/home", "/mnt" itself and a name that merely starts with "/media" do
    // not.
    for (const char* root : {"/media/ann/USB", "/run/media/ann/STICK", "/mnt/floppy"}) {
        EXPECT_TRUE(isRemovableMountPoint(QString::fromLatin1(root))) << root;
    }
    for (const char* root : {"/", "/home", "/mediafiles", "/mnt"}) {
        EXPECT_FALSE(isRemovableMountPoint(QString::fromLatin1(root))) << root;
    }
}

}  // namespace
}  // namespace dw::test
