// The Preferences and About dialogs opened from the main window, and the question before a
// deletion following what Preferences saved.
#include "support/dialogtestkit.h"
#include "ui/main/loglabel.h"
#include "ui/main/mainfixture.h"

namespace dw::test {
namespace {

// Three users, both startup settings off and delete confirmation on. session.confirmOnDelete is
// set to "1" to match the file before the main window is shown.
class PrefsFromMainTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        install.write(InstallFile::UserNames, crlf({"bob", "alice", "carol"}));
        // The literals are split so that the "0" cannot join the hex escape. Written together,
        // "\xB50" would be read as a single escape.
        install.write(InstallFile::Passwords, crlf({"BOB\xB5"
                                                    "0",
                                                    "ALICE\xB5"
                                                    "0",
                                                    "CAROL\xB5"
                                                    "0"}));
        install.write(InstallFile::AskForPassword, " 0 \r\n");
        install.write(InstallFile::LockerEnabled, " 0 \r\n");
        install.write(InstallFile::ConfirmDelete, " 1 \r\n");
        session.confirmOnDelete = "1";
        showMain();
    }

    QWidget* dialog(DialogId id) const { return dialogs->loaded(id); }

    // Opens Preferences, flips the confirm box and saves.
    void toggleConfirmationAndSave() {
        // An ASSERT inside this void helper only returns from the helper. The calling test keeps
        // running afterwards.
        action("prefsMenu")->trigger();
        QWidget* prefs = dialog(DialogId::Preferences);
        ASSERT_NE(prefs, nullptr);
        toggle(*prefs, "confirmDel");
        click(*prefs, "saveButton");
        // A successful Save must give the main window back enabled.
        ASSERT_TRUE(main->isEnabled());
    }

    // Row 0 is the first row as listed, not as the file holds the names. The first delete removes
    // alice, and the second asks about bob.
    void deleteFirstListed() {
        select({0});
        action("deleteMenu")->trigger();
    }
};

TEST_F(PrefsFromMainTest, PreferencesOpensWithTheLogLabelsBlueAndTheMainWindowDisabled) {
    // The menu item and the Image4 control must both open Preferences. The loop triggers the
    // action if one has that name, and otherwise clicks the widget.
    for (const char* command : {"prefsMenu", "Image4"}) {
        SCOPED_TRACE(command);
        auto* adminLabel = child<LogLabel>("Label6");
        // The label is highlighted before each opening, so the test can see that opening clears
        // it.
        adminLabel->setHighlighted(true);
        if (QAction* menuItem = main->findChild<QAction*>(command)) {
            menuItem->trigger();
        } else {
            QTest::mouseClick(child(command), Qt::LeftButton);
        }
        QWidget* prefs = dialog(DialogId::Preferences);
        ASSERT_NE(prefs, nullptr);
        EXPECT_TRUE(prefs->isVisible());
        EXPECT_FALSE(main->isEnabled());
        EXPECT_FALSE(adminLabel->isHighlighted());
        // Cancel re-enables the main window, so the next round starts from the same state.
        click(*prefs, "cancelButton");
        EXPECT_TRUE(main->isEnabled());
    }
}

TEST_F(PrefsFromMainTest, ASavedConfirmBoxTakesEffectOnTheNextDeleteAtOnce) {
    toggleConfirmationAndSave();  // off
    // Saving updates the session at once; no reload is needed before the next delete.
    EXPECT_EQ(session.confirmOnDelete, "0");
    deleteFirstListed();  // the message fake fails the test on any question
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"bob", "carol"}));

    toggleConfirmationAndSave();  // on again
    EXPECT_EQ(session.confirmOnDelete, "1");
    // Answering No must leave the file exactly as the first delete left it.
    fake.messages.expect("Delete User", QStringLiteral("Are you sure you want to delete bob?"),
                         MessageAnswer::No);
    deleteFirstListed();
    fake.messages.verifyAllShown();
    EXPECT_EQ(install.read(InstallFile::UserNames), crlf({"bob", "carol"}));
}

TEST_F(PrefsFromMainTest, AboutShowsThenDisablesTheMainWindowAndOkGivesItBack) {
    action("aboutMenu")->trigger();
    QWidget* shown = dialog(DialogId::About);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(main->isEnabled());

    click(*shown, "Command1");
    EXPECT_FALSE(shown->isVisible());
    EXPECT_TRUE(main->isEnabled());

    action("aboutMenu")->trigger();
    // The same widget comes back, so About is hidden and reused rather than built again.
    EXPECT_EQ(dialog(DialogId::About), shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(main->isEnabled());
}

}  // namespace
}  // namespace dw::test
