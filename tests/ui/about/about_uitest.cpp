// The About dialog: fixed content, one OK button, and the way back to the main window.
#include "ui/about/about.h"

#include <QFontInfo>
#include <QLabel>
#include <filesystem>
#include <memory>

#include "fakes/fakemainwindow.h"
#include "fakes/fakeplatform.h"
#include "platform/session.h"
#include "support/dialogtestkit.h"
#include "support/tempinstall.h"
#include "support/wayouttestkit.h"

namespace dw::test {
namespace {

// Members are built in declaration order: the session uses the temporary installation's directory,
// and the form is built last from the fake platform, the session and the fake main window. Being
// built last, the form is also destroyed first.
class AboutTest : public ::testing::Test {
  protected:
    // As the main window's About command does it: shown, then the main window disabled.
    void open() {
        form.show();
        mainWindow.setEnabled(false);
    }

    // Checks the state every way out must leave; `returns` counts the main window's comebacks
    // since the fixture was built.
    void expectReturned(int returns) {
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_EQ(mainWindow.returns, returns);
    }

    TempInstall install;
    FakePlatform fake;
    Session session{install.dir()};
    FakeMainWindow mainWindow;
    about form{DialogContext{fake.platform, session, mainWindow}};
};

TEST_F(AboutTest, ShowsTheProductInBlueWithItsPicturesAndAnOkButton) {
    open();
    EXPECT_EQ(form.windowTitle(), "Doorwarden Professional");
    EXPECT_FALSE(form.windowIcon().isNull());
    expectControls(form, {
                             {"Label1", "QLabel", QStringLiteral("Doorwarden Pro 1.1")},
                             {"Label2", "QLabel", QStringLiteral("Administration")},
                             {"Picture1", "QLabel", std::nullopt, QStringLiteral("Doorwarden")},
                             {"Picture2", "QLabel", std::nullopt, QStringLiteral("Doorwarden")},
                             {"Command1", "QPushButton", QStringLiteral("OK")},
                         });
    expectNoClippedText(form);
    // Both labels must be blue serif type at their own point sizes. QFontInfo reports the font
    // actually matched, not only the one requested.
    const struct {
        const char* name;
        int points;
    } texts[] = {{"Label1", 24}, {"Label2", 12}};
    for (const auto& text : texts) {
        SCOPED_TRACE(text.name);
        auto* label = control<QLabel>(form, text.name);
        EXPECT_EQ(label->font().pointSize(), text.points);
        EXPECT_EQ(QFontInfo(label->font()).styleHint(), QFont::Serif);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    }
    // The title sits wholly above the subtitle.
    EXPECT_LT(control<QLabel>(form, "Label1")->geometry().bottom(),
              control<QLabel>(form, "Label2")->geometry().top());
    for (const char* name : {"Picture1", "Picture2"}) {
        auto* picture = control<QLabel>(form, name);
        EXPECT_EQ(picture->size(), QSize(32, 32)) << name;
        EXPECT_FALSE(picture->pixmap().isNull()) << name;
        // Named for what they show, not only for the product.
        EXPECT_EQ(picture->accessibleName(), "Doorwarden icon: a door with a padlock") << name;
    }
    // Being the default button is what lets Enter act as OK in the next test.
    EXPECT_TRUE(control<QPushButton>(form, "Command1")->isDefault());
}

TEST_F(AboutTest, OkAndEnterHideItAndKeepItLoadedEscDoesNothing) {
    // The data directory's time is taken before the dialog is shown, so creating or removing any
    // file in it would change the time.
    const auto before = std::filesystem::last_write_time(install.root() / "data");
    open();
    // Esc is pressed first: it must neither hide the form nor give the main window back.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());

    expectEveryWayOutReturns(mainWindow,
                             [this] {
                                 open();
                                 return &form;
                             },
                             {
                                 {"OK", [this] { click(form, "Command1"); }},
                                 {"Enter", [this] { QTest::keyClick(&form, Qt::Key_Return); }},
                             });
    // Nothing was written: both directories are still empty, and the data directory's time is
    // unchanged.
    EXPECT_TRUE(std::filesystem::is_empty(install.root() / "data"));
    EXPECT_TRUE(std::filesystem::is_empty(install.root() / "logs"));
    EXPECT_EQ(std::filesystem::last_write_time(install.root() / "data"), before);
}

TEST_F(AboutTest, TheCloseBoxGivesTheMainWindowBackToo) {
    open();
    form.close();
    // The close box counts as one comeback, and the form can then be shown again, so closing it
    // did not destroy it.
    expectReturned(1);
    open();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
}

}  // namespace
}  // namespace dw::test
