// The main window without a mouse, and as a screen reader meets it: the tab chain, Enter in
// the list, the pictures pressed from the keyboard and the log labels as links.
#include <QAccessible>
#include <QAccessibleActionInterface>

#include "ui/main/mainfixture.h"

namespace dw::test {
namespace {

class MainKeyboardTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Sorted, the list reads alice then bob, so row 0 is alice and row 1 is bob.
        install.write(InstallFile::UserNames, crlf({"bob", "alice"}));
        install.write(InstallFile::Admins, crlf({"alice"}));
        install.write(InstallFile::AdminLog, crlf({"cleared"}));
        showMain();
        // The tests here send keys, so the window must be active and the list focused before any
        // key is sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list()->hasFocus(); }));
    }

    // A shown window of the program other than the main window, by its object name.
    static QWidget* shownWindow(const char* name) {
        // A hidden window of that name is skipped, so a dialog hidden by an earlier case is not
        // found again.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String(name) && top->isVisible()) return top;
        }
        return nullptr;
    }

    static std::string focusName() {
        QWidget* focus = QApplication::focusWidget();
        // Gives "(none)" when no widget has the focus, so a failing compare shows that instead of
        // dereferencing null.
        return focus != nullptr ? focus->objectName().toStdString() : std::string("(none)");
    }
};

TEST_F(MainKeyboardTest, TabGoesFromTheListThroughThePicturesAndBack) {
    const char* expected[] = {"Image1", "Image2",   "Image3",  "Image4",
                              "Image5", "Picture1", "userList"};
    for (const char* name : expected) {
        // Each key goes to whichever widget has the focus at that moment. The chain ends back on
        // the list, and Backtab from there returns to Picture1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focusName(), name);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(focusName(), "Picture1");
}

TEST_F(MainKeyboardTest, ClickingAPictureLeavesTheFocusOnTheList) {
    fake.messages.expect("Nobody Selected", "Please select somebody first.");
    // A mouse click runs the picture's command but does not take the focus away from the list.
    QTest::mouseClick(child("Image2"), Qt::LeftButton);
    fake.messages.verifyAllShown();
    EXPECT_EQ(focusName(), "userList");
}

TEST_F(MainKeyboardTest, EnterInTheListRunsOpen) {
    struct Case {
        std::initializer_list<int> rows;
        int currentRow;     // the entry with the focus frame; -1 for none
        const char* title;  // the refusal, or nullptr when the user's options open
        const char* text;
    };
    const Case cases[] = {
        {{}, -1, "Nobody Selected", "Please select somebody first."},
        {{0, 1}, 0, "Error", "Please open only one user at a time."},
        {{}, 0, nullptr, nullptr},  // the framed entry, though not selected, is the one meant
        {{1}, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows.size() << " selected, current " << c.currentRow);
        // The registry is reset before the window because it was built from the window; each case
        // then starts with a fresh window and selection.
        dialogs.reset();
        main.reset();
        showMain();
        // A current row of -1 becomes an invalid index, so no entry has the focus frame.
        list()->setCurrentIndex(c.currentRow < 0 ? QModelIndex()
                                                 : list()->model()->index(c.currentRow, 0));
        select(c.rows);
        if (c.title != nullptr) fake.messages.expect(c.title, c.text);
        QTest::keyClick(list(), Qt::Key_Return);
        fake.messages.verifyAllShown();
        // When a user's options open, their dialog shows and the main window is disabled; a
        // refusal shows neither and leaves the window enabled.
        EXPECT_EQ(shownWindow("userOpsForm") != nullptr, c.title == nullptr);
        EXPECT_EQ(main->isEnabled(), c.title != nullptr);
        if (c.title == nullptr) {
            // Row 0 is alice and row 1 is bob, so in the third case the unselected but framed
            // alice is the user opened.
            EXPECT_EQ(session.currentUser, c.currentRow == 0 ? "alice" : "bob");
        }
    }
}

TEST_F(MainKeyboardTest, SpaceAndEnterOnAPictureRunItsCommand) {
    struct Case {
        const char* picture;
        Qt::Key key;
        const char* window;  // the dialog the command shows
    };
    const Case cases[] = {
        {"Image5", Qt::Key_Space, "logsForm"},
        {"Image4", Qt::Key_Return, "progOpsForm"},
        {"Picture1", Qt::Key_Enter, "frmALock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        dialogs.reset();
        main.reset();
        showMain();
        child(c.picture)->setFocus();
        QTest::keyClick(child(c.picture), c.key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownWindow(c.window) != nullptr; }));
        // Hidden so that the next case, with its fresh window, finds only the dialog its own
        // command shows.
        if (QWidget* dialog = shownWindow(c.window)) dialog->hide();
    }
}

TEST_F(MainKeyboardTest, TheListIsNamedForScreenReaders) {
    QAccessibleInterface* userList = QAccessible::queryAccessibleInterface(list());
    ASSERT_NE(userList, nullptr);
    EXPECT_EQ(userList->text(QAccessible::Name), "Users");
}

TEST_F(MainKeyboardTest, LogLabelsAreLinksWhosePressViewsTheirLog) {
    const std::pair<const char*, InstallFile> labels[] = {
        {"Label5", InstallFile::LockerLog},
        {"Label6", InstallFile::AdminLog},
        {"Label7", InstallFile::ErrorLog},
    };
    for (const auto& [name, file] : labels) {
        SCOPED_TRACE(name);
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(child(name));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->role(), QAccessible::Link);
        // The link's accessible name is the label's visible text, and its press action starts the
        // same editor command as a mouse click.
        EXPECT_EQ(link->text(QAccessible::Name), child<QLabel>(name)->text());
        ASSERT_NE(link->actionInterface(), nullptr);
        const QString press = QAccessibleActionInterface::pressAction();
        ASSERT_TRUE(link->actionInterface()->actionNames().contains(press));
        fake.launcher.started.clear();
        link->actionInterface()->doAction(press);
        ASSERT_EQ(fake.launcher.started.size(), 1u);
        EXPECT_EQ(fake.launcher.started[0].first,
                  "notepad " + install.dir().text() + std::string(openedPath(file)));
    }
}

}  // namespace
}  // namespace dw::test
