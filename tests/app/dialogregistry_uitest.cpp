// The registry that owns the dialogs: each is created on first opening, kept afterwards, and
// opened by its own rule.
#include "app/dialogregistry.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QShowEvent>

#include "fakes/fakemainwindow.h"

namespace dw::test {
namespace {

// Records whether the main window was still enabled when the dialog appeared.
class ProbeDialog : public QDialog {
  public:
    // The fixture declares mainWindow before registry, so the main window outlives every dialog
    // the registry holds.
    explicit ProbeDialog(const QWidget& mainWindow) : mainWindow_(mainWindow) {}
    bool mainEnabledWhenShown = true;
    QString text;

  protected:
    // showEvent runs as the dialog becomes visible, so the flag records the main window's state
    // before any change the registry makes after showing.
    void showEvent(QShowEvent* event) override {
        mainEnabledWhenShown = mainWindow_.isEnabled();
        QDialog::showEvent(event);
    }

  private:
    const QWidget& mainWindow_;
};

class DialogRegistryTest : public ::testing::Test {
  protected:
    // Every creation is counted so that tests can prove a dialog is built only once.
    DialogRegistry::Factory probe() {
        return [this] {
            ++created;
            return std::make_unique<ProbeDialog>(mainWindow);
        };
    }
    // The static_cast holds only for ids registered with probe().
    ProbeDialog* loaded(DialogId id) { return static_cast<ProbeDialog*>(registry.loaded(id)); }

    FakeMainWindow mainWindow;
    DialogRegistry registry{mainWindow};
    int created = 0;
};

TEST_F(DialogRegistryTest, OnlyRegisteredDialogsAreAvailableAndOpen) {
    registry.add(DialogId::About, DialogRegistry::Opening::DisableMainAfter, probe());
    EXPECT_TRUE(registry.isAvailable(DialogId::About));
    EXPECT_FALSE(registry.isAvailable(DialogId::Backup));

    // Backup was never added, so opening it creates nothing and leaves the main window enabled.
    registry.open(DialogId::Backup);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(registry.loaded(DialogId::Backup), nullptr);
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(DialogRegistryTest, EachRuleTakesTheMainWindowOutOfUseAtItsMoment) {
    using Opening = DialogRegistry::Opening;
    struct Case {
        Opening opening;
        bool enabledWhenShown;
        bool enabledAfterwards;
    };
    // DisableMainFirst disables before showing, DisableMainAfter after showing, and DialogDecides
    // leaves the main window as it is.
    const Case cases[] = {
        {Opening::DisableMainFirst, false, false},
        {Opening::DisableMainAfter, true, false},
        {Opening::DialogDecides, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.opening));
        // The previous case may have left it disabled; a fresh registry per case makes each case
        // create its own dialog.
        mainWindow.setEnabled(true);
        DialogRegistry own(mainWindow);
        own.add(DialogId::Preferences, c.opening, probe());
        own.open(DialogId::Preferences);
        auto* dialog = static_cast<ProbeDialog*>(own.loaded(DialogId::Preferences));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->mainEnabledWhenShown, c.enabledWhenShown);
        EXPECT_EQ(mainWindow.isEnabled(), c.enabledAfterwards);
    }
}

// Stays hidden when shown, as a dialog does that finds nothing to show.
class RefusingDialog : public QDialog {
  public:
    // Ignoring every setVisible keeps the dialog hidden, which the registry must take as a refusal
    // to open.
    void setVisible(bool) override {}
};

TEST_F(DialogRegistryTest, ADialogThatRefusesToOpenLeavesTheMainWindowInUse) {
    bool textRead = false;
    registry.add(
        DialogId::Logs, DialogRegistry::Opening::DisableMainAfter,
        [] { return std::make_unique<RefusingDialog>(); },
        [&](QWidget&, const QString&) { textRead = true; });
    // The text function is given, but the text setter must not run because the dialog never became
    // visible.
    registry.open(DialogId::Logs, [] { return QStringLiteral("text"); });
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(textRead);
}

TEST_F(DialogRegistryTest, ADialogIsCreatedOnceAndTakesTheTextOnceShowing) {
    bool shownWhenTextRead = false;
    registry.add(DialogId::NewUser, DialogRegistry::Opening::DisableMainFirst, probe(),
                 [](QWidget& dialog, const QString& text) {
                     static_cast<ProbeDialog&>(dialog).text = text;
                 });
    registry.open(DialogId::NewUser, [&] {
        // The text is asked for only once the dialog is already visible.
        shownWhenTextRead = registry.loaded(DialogId::NewUser)->isVisible();
        return QStringLiteral("dave");
    });
    EXPECT_TRUE(shownWhenTextRead);
    EXPECT_EQ(loaded(DialogId::NewUser)->text, "dave");

    ProbeDialog* first = loaded(DialogId::NewUser);
    first->hide();
    // Opened again with no text function, so the setter is not called.
    registry.open(DialogId::NewUser);
    EXPECT_EQ(loaded(DialogId::NewUser), first);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(first->text, "dave");  // no text given: the dialog keeps what it had
}

}  // namespace
}  // namespace dw::test
