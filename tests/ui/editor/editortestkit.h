#pragma once
// Shared by the user dialog tests: a scratch installation with a main window stand-in and the
// platform fakes; the drivers for the dialogs' widgets are the general dialog test kit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <filesystem>
#include <map>
#include <string>

#include "fakes/fakemainwindow.h"
#include "fakes/fakeplatform.h"
#include "platform/session.h"
#include "status/failuretext.h"
#include "support/dialogtestkit.h"
#include "support/tempinstall.h"
#include "ui/editor/editorrows.h"
#include "ui/platform/qtext1252.h"

namespace dw::test {

// A password line: the name as given, the separator byte, the code.
inline std::string passwordLine(std::string_view name, std::string_view code) {
    return std::string(name) + '\xB5' + std::string(code);
}

// One administration-log line stamped with FakeClock's moment.
inline std::string logLine(std::string_view message) {
    return "12-07-1999   14:05:09" + std::string(message) + "\r\n";
}

// The icon of the last box shown; Information when none was shown, which no refusal uses.
inline MessageIcon lastIcon(const FakeMessageBoxes& messages) {
    return messages.shown().empty() ? MessageIcon::Information : messages.shown().back().icon;
}

class EditorTest : public ::testing::Test {
  protected:
    // Every file of the installation, by relative path: "nothing was written" compares two.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(install.root())) {
            if (!entry.is_regular_file()) continue;
            const std::string relative =
                std::filesystem::relative(entry.path(), install.root()).generic_string();
            files[relative] = install.read(relative);
        }
        return files;
    }

    // A companion file under data, such as "aprefs.old".
    std::string data(std::string_view file) const {
        return install.read("data/" + std::string(file));
    }
    bool dataExists(std::string_view file) const {
        return install.exists("data/" + std::string(file));
    }
    std::string adminLog() const { return install.read(InstallFile::AdminLog); }

    void makeReadOnly(InstallFile file) const {
        std::filesystem::permissions(install.root() / TempInstall::relativeOf(file),
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
    }

    // The message for a file that could not be rewritten, naming it as the dialogs do: each
    // change is all or nothing, but steps of one Save before it stay written.
    QString failedWriteText(InstallFile file,
                            Consequence consequence = Consequence::NothingChanged) const {
        return fromCp1252(failureText(Status::failure(file, FileOperation::Write),
                                      session.installDir, consequence));
    }
    // The message for a file that could not be opened before anything was written.
    QString unreadableText(InstallFile file) const {
        return fromCp1252(failureText(Status::failure(file, FileOperation::Read),
                                      session.installDir, Consequence::NothingChanged));
    }

    TempInstall install;
    FakePlatform fake;
    Session session{install.dir()};
    FakeMainWindow mainWindow;
};

// Names no user may get, each with the reason both dialogs give.
struct UnsafeName {
    const char* label;
    QString name;
    QString reason;
};

inline const QString kControlCharacterReason = QStringLiteral(
    "A user name cannot contain a line break, a tab or any other control character.  Please type "
    "the name again.");
inline const QString kSeparatorReason = QStringLiteral(
    "A user name cannot contain the character \u00B5, which separates the name from the password "
    "in the password file.  Please choose another name.");
inline const QString kCodePageReason = QStringLiteral(
    "A user name can only contain characters of the Windows-1252 character set.  Please choose "
    "another name.");

inline const UnsafeName kUnsafeNames[] = {
    {"line break", QStringLiteral("bob\r\nann"), kControlCharacterReason},
    {"tab", QStringLiteral("bob\tann"), kControlCharacterReason},
    {"C1 control", QStringLiteral("bob\u0085"), kControlCharacterReason},
    {"separator", QStringLiteral("bob\u00B5"), kSeparatorReason},
    {"outside Windows-1252", QStringLiteral("\u0100dam"), kCodePageReason},
};

}  // namespace dw::test
