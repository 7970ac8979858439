// The main window's list and counts, rebuilt from the files.
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <filesystem>

#include "platform/wholefile.h"
#include "status/failuretext.h"
#include "support/testsystem.h"
#include "ui/main/mainfixture.h"
#include "ui/main/userlistmodel.h"
#include "ui/platform/qtext1252.h"

namespace dw::test {
namespace {

const char* const kCounts[] = {"userNumber",   "adminNumber", "disabledNumber", "cpassNumber",
                               "mcpassNumber", "startNumber", "adminLNumber",   "errorNumber"};

// Fixture for these tests: MainWindowTest with one helper that reads all eight count labels
// together.
class MainReloadTest : public MainWindowTest {
  protected:
    // Reads each label through text() in kCounts order, so a failing comparison shows all eight
    // values at once.
    QStringList counts() const {
        QStringList values;
        for (const char* name : kCounts) values << text(name);
        return values;
    }
};

TEST_F(MainReloadTest, ListsNamesWithoutRegardToCaseAndCountsNonEmptyLines) {
    // Two lines of usernams.ini are bare line ends, so three names are listed and counted.
    install.write(InstallFile::UserNames, crlf({"carol", "", "Bob", "alice", ""}));
    // "ghost" is gone from usernams.ini: still counted in mcpass.ini, whose count is of lines,
    // but no administrator. "BOB" is Bob, case aside.
    install.write(InstallFile::Admins, crlf({"alice", "", "ghost", "BOB"}));
    install.write(InstallFile::CanChange, crlf({"Bob"}));
    install.write(InstallFile::MustChange, crlf({"carol", "ghost", " ", "alice"}));
    // The locker log exists but holds no line at all.
    install.write(InstallFile::LockerLog, "");
    // The expected list below fits a log count of non-empty lines less one: the admin log's single
    // line gives 0, the error log's three non-empty lines give 2, and the empty locker log matches
    // the -1 at startNumber.
    install.write(InstallFile::AdminLog, crlf({"12-07-1999   14:05:09   - Log cleared"}));
    install.write(InstallFile::ErrorLog,
                  crlf({"12-07-1999   14:05:09   - Log cleared", "", "error one", "error two"}));

    showMain();

    // Ordered with case ignored, so "Bob" falls between "alice" and "carol" rather than before
    // both.
    EXPECT_EQ(listed(), QStringList({"alice", "Bob", "carol"}));
    // A line of one blank is an entry; only a bare line end is not.
    EXPECT_EQ(counts(), QStringList({"3", "2", "0", "1", "4", "-1", "0", "2"}));
    // Neither line names a listed user, so the administrator count drops to 0 even though the file
    // has two non-empty lines.
    install.write(InstallFile::Admins, crlf({"ghost", "Ghost"}));
    // reload() reads every file again; no new window is built.
    main->reload();
    EXPECT_EQ(text("adminNumber"), "0");
    // None of these inputs is an error, so no message box is shown.
    EXPECT_TRUE(fake.messages.shown().empty());
}

TEST_F(MainReloadTest, AccentedNamesStandAmongTheirBaseLettersAndTiesKeepFileOrder) {
    // Windows-1252: \xC9 is E acute, \xE9 e acute.
    install.write("data/usernams.ini",
                  crlf({"zoe", "\xC9mile", "Eve", "eva", "adam", "EVE", "\xE9mile"}));
    // Worked order: "adam"; then \xC9mile before \xE9mile, which tie and keep file positions 1 and
    // 6; then "eva" before "Eve", since a < e; then "Eve" before "EVE" by file order; and "zoe"
    // last.
    showMain();
    EXPECT_EQ(listed(), QStringList({"adam", QString::fromUtf8("\u00C9mile"),
                                     QString::fromUtf8("\u00E9mile"), "eva", "Eve", "EVE", "zoe"}));
}

TEST_F(MainReloadTest, MissingAdministratorFileAndLogsCountWithoutAMessage) {
    install.write(InstallFile::UserNames, crlf({"alice"}));
    for (InstallFile file : {InstallFile::Admins, InstallFile::AdminLog, InstallFile::LockerLog,
                             InstallFile::ErrorLog}) {
        // Only the administrator file and the three logs are removed; usernams.ini and the flag
        // files stay.
        install.remove(file);
    }

    showMain();

    // The administrator count falls to 0 and each missing log shows -1, and none of this raises a
    // message.
    EXPECT_EQ(counts(), QStringList({"1", "0", "0", "0", "0", "-1", "-1", "-1"}));
    // Unlike the flag files in the next test, these missing files are not created.
    EXPECT_FALSE(install.exists(InstallFile::Admins));
    EXPECT_FALSE(install.exists(InstallFile::AdminLog));
}

TEST_F(MainReloadTest, MissingFlagFileIsReportedOnceAndCreatedEmpty) {
    struct Case {
        InstallFile file;
        const char* count;
        std::string text;
    };
    // The messages name the folder and file in upper case, whatever name the file is opened under.
    const std::string dir = install.dir().text() + "/DATA/";
    // Each flag file has its own expected wording; the text is matched byte for byte, spelling
    // included.
    const Case cases[] = {
        {InstallFile::Disabled, "disabledNumber",
         "A required file, " + dir +
             "DISABLE.INI, is missing.  Click OK to create a new file and try to continue."},
        {InstallFile::CanChange, "cpassNumber",
         "An error occured while opening " + dir +
             "CPASS.INI.  Doorwarden will create a new file, and try to resume."},
        {InstallFile::MustChange, "mcpassNumber",
         "An error occured while opening " + dir +
             "MCPASS.INI.  Doorwarden will create a new file, and try to resume."},
    };
    install.write(InstallFile::UserNames, crlf({"alice"}));
    install.write(InstallFile::Disabled, crlf({"x"}));
    install.write(InstallFile::CanChange, crlf({"x"}));
    install.write(InstallFile::MustChange, crlf({"x"}));
    // Shown while all three flag files exist, so the first load raises no message.
    showMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Kept so the file can be put back after its case: each case removes only its own file.
        const std::string before = install.read(c.file);
        install.remove(c.file);
        // The expectation is registered before reload() because the box appears during the reload.
        fake.messages.expect("Doorwarden Pro", QString::fromStdString(c.text));

        main->reload();

        fake.messages.verifyAllShown();
        EXPECT_TRUE(install.exists(c.file));
        // The file is recreated empty, which gives the count of 0 checked next.
        EXPECT_EQ(install.read(c.file), "");
        EXPECT_EQ(text(c.count), "0");
        // Restoring the file keeps the next case's reload from reporting this file as well.
        install.write(c.file, before);
    }
    // Three boxes in all, one per case: a file that was put back is not reported again.
    EXPECT_EQ(fake.messages.shown().size(), 3u);
    EXPECT_FALSE(fake.programEnd.ended());
}

TEST_F(MainReloadTest, FlagFileThatCannotBeCreatedEndsTheProgramAfterOneMessage) {
    install.write(InstallFile::UserNames, crlf({"alice"}));
    // Disabled is absent, so loading the window has to create it.
    install.remove(InstallFile::Disabled);
    // A directory where the new file is first written: it cannot be created.
    const std::filesystem::path temporary =
        wholeFileTemporary(install.dir().resolve(openedPath(InstallFile::Disabled)));
    // A directory at the temporary path makes the whole-file write fail.
    std::filesystem::create_directory(temporary);
    const QString path = QString::fromStdString(install.dir().text() + "/DATA/DISABLE.INI");
    fake.messages.expect("Doorwarden Pro",
                         "A required file, " + path +
                             ", is missing.  Click OK to create a new file and try to continue.");
    // The second box is built with the same failureText the program uses, with the consequence
    // that the program ends.
    fake.messages.expect(
        "Doorwarden Pro",
        fromCp1252(failureText(
            Status::failure(InstallFile::Disabled, FileOperation::Create)
                .because(test::systemReason(temporary.filename().string(), "is a directory")),
            install.dir(), Consequence::ProgramEnds)));

    showMain();

    // The program is ended exactly once.
    EXPECT_EQ(fake.programEnd.endCount, 1);
    EXPECT_EQ(fake.messages.shown().size(), 2u);  // no third box: the reload stopped there
}

TEST_F(MainReloadTest, MissingUserNamesFileEndsTheProgramWithoutWritingAnything) {
    install.remove(InstallFile::UserNames);
    // DISABLE.INI is removed too, to show the load stops before it would be created.
    install.remove(InstallFile::Disabled);
    fake.messages.expect("USERNAMS.INI Error",
                         QString::fromStdString("A required file, " + install.dir().text() +
                                                "/DATA/USERNAMS.INI, was not found.  Doorwarden "
                                                "will now exit."));

    showMain();

    EXPECT_EQ(fake.programEnd.endCount, 1);
    EXPECT_EQ(fake.messages.shown().front().icon, MessageIcon::Exclamation);
    // Neither missing file is created before the program ends.
    EXPECT_FALSE(install.exists(InstallFile::UserNames));
    EXPECT_FALSE(install.exists(InstallFile::Disabled));
}

TEST_F(MainReloadTest, ReloadStartsFromNothingAndDropsTheSelection) {
    install.write(InstallFile::UserNames, crlf({"alice", "bob"}));
    showMain();
    // Both rows are selected before the file changes, so the reload has a selection to drop.
    select({0, 1});
    install.write(InstallFile::UserNames, crlf({"dave"}));

    main->reload();

    EXPECT_EQ(listed(), QStringList({"dave"}));
    EXPECT_EQ(text("userNumber"), "1");
    EXPECT_TRUE(selectedTexts(*list()).isEmpty());
}

// The names behind a window's list, in list order: the bytes each row stands for and its text.
std::vector<std::pair<std::string, QString>> entriesOf(const Main& window) {
    // Looked up by object name; the test expects the window to have this view.
    const auto* view = window.findChild<QListView*>(QStringLiteral("userList"));
    // Cast to the concrete model to reach count() and bytesAt(), which the plain view does not
    // offer.
    const auto* model = qobject_cast<const UserListModel*>(view->model());
    std::vector<std::pair<std::string, QString>> entries;
    for (int row = 0; row < model->count(); ++row) {
        // Each row's raw bytes are paired with its display text, so a row whose text is right but
        // whose bytes are stale still fails the comparison.
        entries.emplace_back(model->bytesAt(row), model->index(row).data().toString());
    }
    return entries;
}

TEST_F(MainReloadTest, ReloadAfterAnyChangeShowsWhatANewWindowShows) {
    install.write(InstallFile::UserNames, crlf({"carol", "Bob", "alice"}));
    showMain();
    // The changes apply in sequence, each to the file as the previous step left it; "unchanged
    // again" reloads the same bytes twice running.
    const std::pair<const char*, std::string> changes[] = {
        {"unchanged", crlf({"carol", "Bob", "alice"})},
        {"same length, other bytes", crlf({"carol", "Bob", "alicf"})},
        {"one name added", crlf({"carol", "Bob", "alicf", "dave"})},
        {"one name removed", crlf({"carol", "alicf", "dave"})},
        {"case changed", crlf({"Carol", "alicf", "dave"})},
        {"same names, other order", crlf({"dave", "Carol", "alicf"})},
        {"other line ends", "dave\nCarol\ralicf"},
        {"unchanged again", "dave\nCarol\ralicf"},
        {"back to the first", crlf({"carol", "Bob", "alice"})},
        {"emptied", ""},
        {"filled again", crlf({"\xe9mile", "Emma"})},
    };
    for (const auto& [what, bytes] : changes) {
        SCOPED_TRACE(what);
        install.write(InstallFile::UserNames, bytes);
        // The first row is selected whenever there is one, so every step checks that the reload
        // clears it; the emptied list has nothing to select.
        if (!listed().isEmpty()) select({0});
        main->reload();

        // A new window on the same platform and session, loaded once, is the reference for what
        // the reloaded window must show.
        Main fresh(fake.platform, session);
        fresh.reload();
        EXPECT_EQ(entriesOf(*main), entriesOf(fresh));
        EXPECT_EQ(text("userNumber"),
                  fresh.findChild<QLabel*>(QStringLiteral("userNumber"))->text());
        EXPECT_TRUE(selectedTexts(*list()).isEmpty());
        // The current index is cleared as well as the selection.
        EXPECT_FALSE(list()->currentIndex().isValid());
    }
}

TEST_F(MainReloadTest, SameFileIsSortedAgainWhenTheLanguageChanged) {
    install.write(InstallFile::UserNames, crlf({"zed", "\xe4pple", "anna"}));
    showMain();
    EXPECT_EQ(listed(), QStringList({"anna", QStringLiteral("\u00e4pple"), "zed"}));

    // The default locale is saved so it can be restored after the Swedish reload.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    main->reload();
    const QStringList swedish = listed();
    // Restored before the checks, so the later reload and the other tests run under the old
    // default.
    QLocale::setDefault(before);

    // Swedish has its own letter after z.
    EXPECT_EQ(swedish, QStringList({"anna", "zed", QStringLiteral("\u00e4pple")}));
    // The file bytes are unchanged, yet the order must be rebuilt for the restored locale, not
    // carried over from the Swedish load.
    main->reload();
    EXPECT_EQ(listed(), QStringList({"anna", QStringLiteral("\u00e4pple"), "zed"}));
}

TEST_F(MainReloadTest, HundredThousandUsersLoadQuicklyInOrder) {
    std::string names;
    // Written in reverse with alternating case: odd i gives "user", even i gives "USER". For
    // example, i=0 is USER100000 and i=99999 is user199999. Sorting with case ignored therefore
    // reverses the file.
    for (int i = 99999; i >= 0; --i) {
        names += (i % 2 ? "user" : "USER") + std::to_string(100000 + i) + "\r\n";
    }
    install.write(InstallFile::UserNames, names);

    // The time covers showMain(): reading the file, ordering 100000 names and filling the list.
    QElapsedTimer timer;
    timer.start();
    showMain();
    const qint64 elapsed = timer.elapsed();

    EXPECT_EQ(text("userNumber"), "100000");
    ASSERT_EQ(rowCount(*list()), 100000);
    // Row 0 comes from the file's last line (i=0), row 99999 from its first.
    EXPECT_EQ(rowText(*list(), 0), "USER100000");
    EXPECT_EQ(rowText(*list(), 1), "user100001");
    EXPECT_EQ(rowText(*list(), 99999), "user199999");
    // Sorting item by item inside the list takes minutes at this size.
    EXPECT_LT(elapsed, 5000);
}

}  // namespace
}  // namespace dw::test
