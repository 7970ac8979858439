#pragma once
// A main window over a scratch installation with the platform fakes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <memory>

#include "app/dialogregistry.h"
#include "fakes/fakeplatform.h"
#include "platform/session.h"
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
        registerProgramDialogs(*dialogs, fake.platform, session, *main);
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
    QListWidget* list() const { return child<QListWidget>("userList"); }

    QStringList listed() const {
        QStringList names;
        for (int row = 0; row < list()->count(); ++row) names << list()->item(row)->text();
        return names;
    }

    // Selects exactly the entries at `rows`.
    void select(std::initializer_list<int> rows) const {
        list()->clearSelection();
        for (int row : rows) list()->item(row)->setSelected(true);
    }

    QAction* action(const char* name) const { return child<QAction>(name); }

    TempInstall install;
    FakePlatform fake;
    Session session{install.dir()};
    std::unique_ptr<Main> main;
    // Declared after the main window: the dialogs go first.
    std::unique_ptr<DialogRegistry> dialogs;
};

}  // namespace dw::test
