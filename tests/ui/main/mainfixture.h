#pragma once
// A main window over a scratch installation with the platform fakes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QStringList>
#include <QTest>
#include <memory>

#include "app/dialogregistry.h"
#include "fakes/fakeplatform.h"
#include "platform/session.h"
#include "support/itemviewkit.h"
#include "support/tempinstall.h"
#include "ui/main/Main.h"
#include "ui/main/loglabel.h"

namespace dw::test {

class MainWindowTest : public ::testing::Test {
  protected:
    // Every file the window reads, present and empty, so each test writes only what it needs.
    void SetUp() override {
        for (InstallFile file :
             {InstallFile::UserNames, InstallFile::Passwords, InstallFile::Admins,
              InstallFile::Disabled, InstallFile::CanChange, InstallFile::MustChange,
              InstallFile::Repair, InstallFile::AdminLog, InstallFile::LockerLog,
              InstallFile::ErrorLog}) {
            install.write(file, "");
        }
    }

    // The main window with every dialog of the program behind its commands.
    Main& showMain() {
        main = std::make_unique<Main>(fake.platform, session);
        dialogs = std::make_unique<DialogRegistry>(*main);
        dialogContext = std::make_unique<DialogContext>(fake.platform, session, *main);
        registerProgramDialogs(*dialogs, *dialogContext);
        main->setDialogOpener(*dialogs);
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        return *main;
    }

    template <typename T = QWidget>
    T* child(const char* name) const {
        T* found = main->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QString text(const char* labelName) const { return child<QLabel>(labelName)->text(); }
    QListView* list() const { return child<QListView>("userList"); }

    QStringList listed() const { return rowTexts(*list()); }

    // Selects exactly the entries at `rows`.
    void select(std::initializer_list<int> rows) const { selectRows(*list(), rows); }

    QAction* action(const char* name) const { return child<QAction>(name); }

    TempInstall install;
    FakePlatform fake;
    Session session{install.dir()};
    std::unique_ptr<Main> main;
    // What the dialogs are made from: it outlives them.
    std::unique_ptr<DialogContext> dialogContext;
    // Declared after the main window: the dialogs go first.
    std::unique_ptr<DialogRegistry> dialogs;
};

}  // namespace dw::test
