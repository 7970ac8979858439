// The main window's menus, pictures, log labels and the commands behind them that need no
// dialog.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "status/failuretext.h"
#include "support/faultyfilesystem.h"
#include "ui/main/mainfixture.h"
#include "userdb/recovery.h"

namespace dw::test {
namespace {

// The whole menu bar, one line per item: indentation for depth, then name|caption|shortcut;
// "-" is a separator.
const QStringList kMenuTable = {
    "fileMenu|&File|",
    "  newMenu|&New...|Ctrl+N",
    "  openMenu|&Open...|Ctrl+O",
    "  deleteMenu|&Delete|Del",
    "  -",
    "  bkupMenu|&Backup...|Ctrl+B",
    "  restoreMenu|&Restore...|Ctrl+R",
    "  mnuCheckDB|&Check DB...|Ctrl+D",
    "  -",
    "  logsMenu|&Logs|",
    "    lockerLogMenu|View &Login Events|Ctrl+G",
    "    adminLogMenu|View &Admin Log|Ctrl+L",
    "    errorLogMenu|View &Error Log|Ctrl+E",
    "    -",
    "    clearLogsMenu|&Clear All Logs|",
    "  -",
    "  exitMenu|E&xit|",
    "editMenu|&Edit|",
    "  cutMenu|Cu&t|Ctrl+X",
    "  copyMenu|&Copy|Ctrl+C",
    "  pasteMenu|&Paste|Ctrl+V",
    "  selectAll|Select &All|Ctrl+A",
    "  -",
    "  prefsMenu|Pre&ferences...|Ctrl+P",
    "helpMenu|&Help|",
    "  docs|&Documentation|F1",
    "  -",
    "  aboutMenu|&About....|",
};

// Walks the actions depth first and writes each one as indent, name, caption and shortcut. For an
// item that opens a submenu, the name is the submenu's object name. Its children follow two spaces
// deeper, so the items under logsMenu come out with four spaces.
void describe(const QList<QAction*>& actions, const QString& indent, QStringList& out) {
    for (QAction* item : actions) {
        if (item->isSeparator()) {
            out << indent + "-";
            continue;
        }
        const QString name = item->menu() ? item->menu()->objectName() : item->objectName();
        out << indent + name + "|" + item->text() + "|" + item->shortcut().toString();
        if (item->menu()) describe(item->menu()->actions(), indent + "  ", out);
    }
}

class MainMenuTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        install.write(InstallFile::UserNames, crlf({"carol", "Bob", "alice"}));
        showMain();
    }

    // The command the launcher should receive: the editor name followed directly by the
    // installation directory text and the file's opened path.
    std::string viewCommand(InstallFile file) const {
        return "notepad " + install.dir().text() + std::string(openedPath(file));
    }
};

TEST_F(MainMenuTest, MenuBarHoldsEveryItemInOrder) {
    QStringList described;
    describe(main->menuBar()->actions(), "", described);
    // The table fixes both order and depth, so a moved, renamed or re-nested item fails here.
    EXPECT_EQ(described, kMenuTable);
    EXPECT_EQ(main->windowTitle(), "Doorwarden Professional");
}

// The commands that open a dialog, by the dialog they open.
const std::pair<const char*, DialogId> kDialogCommands[] = {
    {"newMenu", DialogId::NewUser},       {"Image1", DialogId::NewUser},
    {"pasteMenu", DialogId::NewUser},     {"openMenu", DialogId::UserOptions},
    {"Image2", DialogId::UserOptions},    {"bkupMenu", DialogId::Backup},
    {"restoreMenu", DialogId::Restore},   {"mnuCheckDB", DialogId::CheckDatabase},
    {"prefsMenu", DialogId::Preferences}, {"Image4", DialogId::Preferences},
    {"Image5", DialogId::Logs},           {"aboutMenu", DialogId::About},
    {"Picture1", DialogId::Lock},
};

bool isEnabled(QObject* command) {
    if (auto* action = qobject_cast<QAction*>(command)) return action->isEnabled();
    return static_cast<QWidget*>(command)->isEnabled();
}

TEST_F(MainMenuTest, CutIsTheOnlyDisabledCommand) {
    EXPECT_FALSE(action("cutMenu")->isEnabled());
    for (const auto& [name, dialog] : kDialogCommands) {
        // Each dialog command's enabled state must match whether the registry can open its dialog.
        EXPECT_EQ(isEnabled(child<QObject>(name)), dialogs->isAvailable(dialog)) << name;
    }
    // Every dialog is built: no command waits disabled but Cut.
    for (const auto& [name, dialog] : kDialogCommands) {
        // With every dialog registered, every dialog command is enabled.
        EXPECT_TRUE(isEnabled(child<QObject>(name))) << name;
    }
    EXPECT_TRUE(child("Image3")->isEnabled());
    for (const char* name : {"deleteMenu", "lockerLogMenu", "adminLogMenu", "errorLogMenu",
                             "clearLogsMenu", "exitMenu", "copyMenu", "selectAll", "docs"}) {
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    }
}

TEST_F(MainMenuTest, WithoutDialogsEveryDialogCommandWaitsDisabled) {
    // A window with no dialog opener set: every dialog command is disabled, while Delete, which
    // needs no dialog, stays enabled.
    Main bare(fake.platform, session);
    for (const auto& [name, dialog] : kDialogCommands) {
        QObject* command = bare.findChild<QObject*>(QString::fromLatin1(name));
        ASSERT_NE(command, nullptr) << name;
        EXPECT_FALSE(isEnabled(command)) << name;
    }
    EXPECT_TRUE(bare.findChild<QAction*>("deleteMenu")->isEnabled());
}

TEST_F(MainMenuTest, ViewCommandsStartTheEditorMaximizedOnTheFile) {
    struct Case {
        const char* item;
        InstallFile file;
    };
    const Case cases[] = {{"lockerLogMenu", InstallFile::LockerLog},
                          {"adminLogMenu", InstallFile::AdminLog},
                          {"errorLogMenu", InstallFile::ErrorLog},
                          {"docs", InstallFile::Readme}};
    for (const Case& c : cases) {
        fake.launcher.started.clear();
        // Each case starts with an empty launcher record, so exactly one start is checked per
        // item.
        action(c.item)->trigger();
        ASSERT_EQ(fake.launcher.started.size(), 1u) << c.item;
        EXPECT_EQ(fake.launcher.started[0].first, viewCommand(c.file));
        EXPECT_EQ(fake.launcher.started[0].second, WindowStyle::MaximizedWithFocus);
    }
}

TEST_F(MainMenuTest, ShortcutsReachTheViewCommands) {
    list()->setFocus();
    // Sent to the focused list, these shortcuts from the menu table reach their actions in order:
    // Ctrl+L the admin log, Ctrl+G the login events, F1 the documentation.
    QTest::keyClick(list(), Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(list(), Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(list(), Qt::Key_F1);
    ASSERT_EQ(fake.launcher.started.size(), 3u);
    EXPECT_EQ(fake.launcher.started[0].first, viewCommand(InstallFile::AdminLog));
    EXPECT_EQ(fake.launcher.started[1].first, viewCommand(InstallFile::LockerLog));
    EXPECT_EQ(fake.launcher.started[2].first, viewCommand(InstallFile::Readme));
}

TEST_F(MainMenuTest, EditorThatDoesNotStartIsReportedAndTheProgramGoesOn) {
    // With the launcher failing, the box quotes the full command line after its sentence, and the
    // program neither ends nor hides its window.
    fake.launcher.succeeds = false;
    fake.messages.expect(
        "Doorwarden Pro",
        QString::fromStdString("The text editor could not be started with the command line:  " +
                               viewCommand(InstallFile::ErrorLog)));
    action("errorLogMenu")->trigger();
    EXPECT_FALSE(fake.programEnd.ended());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(MainMenuTest, ClearAllLogsLeavesOneIdenticalLineInEachLog) {
    install.write(InstallFile::AdminLog, crlf({"a", "b", "c"}));
    install.write(InstallFile::LockerLog, crlf({"l"}));
    // The error log is removed, so clearing must create it as well as empty the other two.
    install.remove(InstallFile::ErrorLog);
    main->reload();
    // A count is one less than the log's lines: three lines give 2, and the single line each log
    // keeps after clearing gives 0.
    ASSERT_EQ(text("adminLNumber"), "2");
    fake.messages.expect("Logs Cleared", "All logs have been cleared.");

    action("clearLogsMenu")->trigger();

    const std::string line = "12-07-1999   14:05:09   - Log cleared\r\n";
    EXPECT_EQ(install.read(InstallFile::AdminLog), line);
    EXPECT_EQ(install.read(InstallFile::LockerLog), line);
    EXPECT_EQ(install.read(InstallFile::ErrorLog), line);
    // The first box shown carries the information icon.
    EXPECT_EQ(fake.messages.shown().at(0).icon, MessageIcon::Information);
    for (const char* count : {"startNumber", "adminLNumber", "errorNumber"}) {
        EXPECT_EQ(text(count), "0") << count;
    }
}

// Every file of data\ and logs\ but the change lock's; without `companions`, also without
// what a change keeps beside the files while it runs, which the next start clears up.
std::map<std::string, std::string> dataAndLogs(const TempInstall& install, bool companions = true) {
    // Keyed by directory/name with each file's full contents, so two snapshots are equal only when
    // every kept file and its bytes match.
    std::map<std::string, std::string> files;
    for (const char* directory : {"data", "logs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(install.root() / directory)) {
            const std::string name = entry.path().filename().string();
            bool companion = false;
            // Suffix test: a name is a companion when it ends in any of the four endings, so x.tmp
            // qualifies, while a name shorter than an ending never matches it.
            for (const std::string ending : {".undo", ".tmp", ".new", "change.jnl"}) {
                companion = companion ||
                            (name.size() >= ending.size() &&
                             name.compare(name.size() - ending.size(), ending.size(), ending) == 0);
            }
            // The change lock is always left out; companions are left out only when asked.
            if (name == "change.lck" || (companion && !companions)) continue;
            files[std::string(directory) + "/" + name] =
                install.read(std::string(directory) + "/" + name);
        }
    }
    return files;
}

// Clear All Logs is one change, as the command line's log clear all: whichever file operation
// fails, the three logs are all cleared or all as they were, and the box says which.
TEST_F(MainMenuTest, ClearAllLogsThatFailsAnywhereClearsEveryLogOrNone) {
    install.write(InstallFile::AdminLog, crlf({"a", "b", "c"}));
    install.write(InstallFile::LockerLog, crlf({"l"}));
    install.remove(InstallFile::ErrorLog);
    const auto start = dataAndLogs(install);
    FaultyFileSystem faulty;
    // Only file access goes through the faulty file system. The window gets no dialog opener
    // because only Clear All Logs is used.
    Platform platform = fake.withFiles(faulty);
    Main window(platform, session);
    QAction* clearAll = window.findChild<QAction*>(QStringLiteral("clearLogsMenu"));
    ASSERT_NE(clearAll, nullptr);
    fake.messages.takeEveryBox = true;

    // One clearing that succeeds, to count its file operations and those of the reload after it.
    faulty.failOperation(0);
    clearAll->trigger();
    const long operations = faulty.operations();
    const auto after = dataAndLogs(install);
    // The cleared state must differ from the start, or later comparisons could not tell a cleared
    // result from an untouched one.
    ASSERT_NE(after, start);

    const QString nothingChanged =
        QString::fromLatin1(consequenceSentence(Consequence::NothingChanged));
    int failures = 0;
    // Each run restores the start state, fails exactly the nth operation, then turns failing off
    // before checking.
    for (long n = 1; n <= operations; ++n) {
        SCOPED_TRACE("failing operation " + std::to_string(n));
        // The logs directory is wiped before rewriting, so files the start state lacks, such as
        // the removed error log, do not carry over from the previous run.
        std::filesystem::remove_all(install.root() / "logs");
        for (const auto& [relative, bytes] : start) install.write(relative, bytes);
        const std::size_t boxesBefore = fake.messages.shown().size();
        faulty.failOperation(n);
        clearAll->trigger();
        faulty.failOperation(0);
        // The first box after this run decides the outcome. The success title means the logs must
        // equal the cleared state. Any other box must have the exclamation icon, end with the
        // nothing-changed sentence and leave the start state.
        ASSERT_GT(fake.messages.shown().size(), boxesBefore);
        const Message& box = fake.messages.shown().at(boxesBefore);
        const bool cleared = box.title == "Logs Cleared";
        if (!cleared) {
            ++failures;
            EXPECT_EQ(box.icon, MessageIcon::Exclamation);
            EXPECT_TRUE(box.text.endsWith(nothingChanged)) << box.text.toStdString();
        }
        const auto& expected = cleared ? after : start;
        // Companions are ignored here, since a failed change may leave them beside the files until
        // the next start.
        EXPECT_EQ(dataAndLogs(install, false), expected);

        // The next start clears up whatever the clearing up itself left behind.
        EventLogs logs(fake.files, session.installDir, fake.clock);
        (void)RecoverStoppedChange(fake.files, session.installDir, logs);
        EXPECT_EQ(dataAndLogs(install), expected);
    }
    // At least three failing operations must be reported as failures, so the loop is shown to
    // reach real failures.
    EXPECT_GE(failures, 3);
}

TEST_F(MainMenuTest, ExitEscapeAndCloseBoxEndTheProgramWithoutALogLine) {
    const std::string logBefore = crlf({"12-07-1999   14:05:09   - Log cleared"});
    install.write(InstallFile::AdminLog, logBefore);
    struct Case {
        const char* how;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"Exit", [&] { action("exitMenu")->trigger(); }},
        {"Esc", [&] { QTest::keyClick(list(), Qt::Key_Escape); }},
        {"close box", [&] { main->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case resets the end count and builds a new window, so each way of closing must end
        // the program exactly once.
        fake.programEnd.endCount = 0;
        showMain();
        list()->setFocus();
        c.run();
        EXPECT_EQ(fake.programEnd.endCount, 1);
        EXPECT_FALSE(main->isVisible());
    }
    // Checked once after all three ways: none of them wrote to the admin log.
    EXPECT_EQ(install.read(InstallFile::AdminLog), logBefore);
}

TEST_F(MainMenuTest, RightButtonOverTheListPopsUpTheFileMenu) {
    QWidget* viewport = list()->viewport();
    const QPoint at(10, 10);
    // A context-menu event is sent straight to the viewport; the popup must be the File menu,
    // opened at the event's global position.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);

    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), "fileMenu");
    EXPECT_EQ(popup->pos(), viewport->mapToGlobal(at));
    popup->close();
}

TEST_F(MainMenuTest, RightButtonKeepsASelectionItDoesNotPointAt) {
    select({0, 1});
    QWidget* viewport = list()->viewport();
    const QPoint overCarol = rowRect(*list(), 2).center();
    // A right press and release over carol, who is not selected, must neither select her nor drop
    // alice and Bob.
    QTest::mousePress(viewport, Qt::RightButton, {}, overCarol);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, overCarol);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();

    QStringList selected = selectedTexts(*list());
    // QStringList sorts case-sensitively, so Bob comes before alice.
    selected.sort();
    EXPECT_EQ(selected, QStringList({"Bob", "alice"}));
}

TEST_F(MainMenuTest, PicturesTakeTheFocusOnlyByTabAndCanBePressedByAssistiveTechnology) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return list()->hasFocus(); }));
    for (const char* name : {"Image1", "Image2", "Image3", "Image4", "Image5", "Picture1"}) {
        // Tab focus only: reached by Tab but not by a click, matching the keyboard test where a
        // click leaves the list focused.
        EXPECT_EQ(child(name)->focusPolicy(), Qt::TabFocus) << name;
    }
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(child("Image3"));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->actionInterface(), nullptr);
    const QString press = QAccessibleActionInterface::pressAction();
    EXPECT_TRUE(picture->actionInterface()->actionNames().contains(press));
    fake.messages.expect("Nobody Selected", "Please select somebody first.");
    picture->actionInterface()->doAction(press);  // an animated click: it comes a moment later
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fake.messages.shown().empty(); }));
    fake.messages.verifyAllShown();
}

TEST_F(MainMenuTest, PicturesSitAtTheirPlacesAndMoveWhilePressed) {
    const std::pair<const char*, QPoint> rest[] = {
        {"Image1", {8, 8}},   {"Image2", {80, 8}},  {"Image3", {152, 8}},
        {"Image4", {224, 8}}, {"Image5", {288, 8}}, {"Picture1", {352, 8}},
    };
    for (const auto& [name, at] : rest) EXPECT_EQ(child(name)->pos(), at) << name;

    // 2280,120 twips at rest, 2310,150 while the button is held.
    QWidget* deletePicture = child("Image3");
    // A right press also shifts the picture by two pixels each way, 30 twips at 15 twips per pixel
    // (2280/15 = 152, 2310/15 = 154). Only the left release runs the command.
    QTest::mousePress(deletePicture, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(deletePicture->pos(), QPoint(154, 10));
    QTest::mouseRelease(deletePicture, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(deletePicture->pos(), QPoint(152, 8));

    QTest::mousePress(deletePicture, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(deletePicture->pos(), QPoint(154, 10));
    fake.messages.expect("Nobody Selected", "Please select somebody first.");
    QTest::mouseRelease(deletePicture, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(deletePicture->pos(), QPoint(152, 8));
    fake.messages.verifyAllShown();
}

TEST_F(MainMenuTest, PicturesAndCountsAreNamedForAssistiveTechnology) {
    const std::pair<const char*, QString> pictures[] = {
        {"Image1", "New..."},         {"Image2", "Open..."}, {"Image3", "Delete..."},
        {"Image4", "Preferences..."}, {"Image5", "Logs..."}, {"Picture1", "Lock Administration."},
    };
    for (const auto& [name, tip] : pictures) {
        // Each picture's tooltip is also its accessible name.
        EXPECT_EQ(child(name)->toolTip(), tip);
        EXPECT_EQ(child(name)->accessibleName(), tip);
    }
    const std::pair<const char*, const char*> rows[] = {
        {"totalUsersLabel", "userNumber"}, {"Label1", "adminNumber"},  {"Label2", "disabledNumber"},
        {"Label3", "cpassNumber"},         {"Label4", "mcpassNumber"}, {"Label5", "startNumber"},
        {"Label6", "adminLNumber"},        {"Label7", "errorNumber"},
    };
    for (const auto& [caption, count] : rows) {
        // Each caption is the buddy of its count, and the count has no accessible name of its own.
        EXPECT_EQ(child<QLabel>(caption)->buddy(), child(count)) << caption;
        EXPECT_TRUE(child(count)->accessibleName().isEmpty()) << count;
    }
}

TEST_F(MainMenuTest, CaptionsAndToolTipsAreTheProgramsOwn) {
    struct Row {
        const char* name;
        QString caption;
        QString tip;
    };
    const Row rows[] = {
        {"totalUsersLabel", "Total Users:", "Total Number of Users."},
        {"userNumber", "3", "Total Number of Users."},
        {"Label1", "Total Administrators:", "Total Number of Administrators."},
        {"adminNumber", "0", "Total Number of Administrators."},
        {"Label2", "Disabled Users:", "Total Number of Disabled Users."},
        {"disabledNumber", "0", "Total Number of Disabled Users."},
        {"Label3",
         "Users that can change password:", "Total umber of Users That Can Change Their Password."},
        {"cpassNumber", "0", "Total umber of Users That Can Change Their Password."},
        {"Label4", "Users that must change password:",
         "Total Number of Users That Will Be Forced to Change Their Passwords."},
        {"mcpassNumber", "0",
         "Total Number of Users That Will Be Forced to Change Their Passwords."},
        {"Label5", "Login  Events:", "Total Number of Login Events."},
        {"startNumber", "-1", "Total Number of Startup Log Events."},
        {"Label6", "Admin Log Events:", "Total Number of Administrator Log Events."},
        {"adminLNumber", "-1", "Total Number of Administrator Log Events."},
        {"Label7", "Error Log Events:", "Total Number of Error Log Events."},
        {"errorNumber", "-1", "Total Number of Error Log Events."},
    };
    // With the three logs removed, each log count shows -1.
    install.remove(InstallFile::AdminLog);
    install.remove(InstallFile::LockerLog);
    install.remove(InstallFile::ErrorLog);
    main->reload();
    for (const Row& row : rows) {
        EXPECT_EQ(text(row.name), row.caption) << row.name;
        EXPECT_EQ(child(row.name)->toolTip(), row.tip) << row.name;
    }
    EXPECT_EQ(list()->toolTip(), "This is a list of all of your users.");
    EXPECT_EQ(child<QGroupBox>("Frame1")->title(), "User Statistics");
    EXPECT_EQ(child<QGroupBox>("Frame2")->title(), "Log Statistics");
}

TEST_F(MainMenuTest, LayoutFollowsTheTwipGridWithoutClippedText) {
    EXPECT_EQ(main->centralWidget()->size(), QSize(407, 273));  // 6105 x 4095 twips
    EXPECT_EQ(list()->geometry(), QRect(8, 64, 145, 199));
    EXPECT_EQ(child("Frame1")->geometry(), QRect(160, 64, 241, 105));
    EXPECT_EQ(child("Frame2")->geometry(), QRect(160, 184, 241, 73));
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Every label must be at least its minimum size hint in width and height, so no caption is cut
    // off.
    for (QLabel* label : main->findChildren<QLabel*>()) {
        EXPECT_GE(label->width(), label->minimumSizeHint().width())
            << label->objectName().toStdString();
        EXPECT_GE(label->height(), label->minimumSizeHint().height())
            << label->objectName().toStdString();
    }
}

}  // namespace
}  // namespace dw::test
