#pragma once
// Shared by the user dialog tests: a scratch installation with a main window stand-in, the
// platform fakes, and small drivers for the dialogs' real widgets.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <map>
#include <string>

#include "fakes/fakemainwindow.h"
#include "fakes/fakeplatform.h"
#include "platform/qtext1252.h"
#include "platform/session.h"
#include "support/tempinstall.h"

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

    std::string data(std::string_view file) const {
        return install.read("data/" + std::string(file));
    }
    bool dataExists(std::string_view file) const {
        return install.exists("data/" + std::string(file));
    }
    std::string adminLog() const { return install.read("logs/admin.txt"); }

    void makeReadOnly(std::string_view file) const {
        std::filesystem::permissions(install.root() / "data" / file,
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
    }

    // The message for a file that could not be rewritten, naming it as the dialogs do.
    QString failedWriteText(std::string_view messagePath) const {
        return QStringLiteral(
                   "The file %1 could not be written.  The remaining changes were not made.")
            .arg(fromCp1252(session.installDir.display(messagePath)));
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

template <typename T>
T* control(QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

inline QLineEdit* textBox(QWidget& dialog, const char* name) {
    return control<QLineEdit>(dialog, name);
}
inline QCheckBox* checkBox(QWidget& dialog, const char* name) {
    return control<QCheckBox>(dialog, name);
}

// Types into a box the way the administrator does; `replace` first empties it with the keys.
inline void type(QWidget& dialog, const char* box, const QString& text, bool replace = false) {
    QLineEdit* edit = textBox(dialog, box);
    if (replace) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    QTest::keyClicks(edit, text);
}

inline void click(QWidget& dialog, const char* buttonName) {
    QTest::mouseClick(control<QPushButton>(dialog, buttonName), Qt::LeftButton);
}

// Clicks the check box on its square, where a click toggles it.
inline void toggle(QWidget& dialog, const char* checkBoxName) {
    QCheckBox* box = checkBox(dialog, checkBoxName);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The object names of the controls that Tab visits, starting at `first`, once round.
inline std::vector<std::string> tabOrder(QWidget* first) {
    std::vector<std::string> names;
    QWidget* widget = first;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isEnabled()) {
            names.push_back(widget->objectName().toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first && names.size() < 50);
    return names;
}

// Each caption fits the control that shows it at the default font, and no control covers the
// title of its frame.
inline void expectNoClippedText(QDialog& dialog) {
    for (QGroupBox* frame : dialog.findChildren<QGroupBox*>()) {
        for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_GE(child->y(), frame->contentsRect().top()) << child->objectName().toStdString();
            EXPECT_TRUE(frame->rect().contains(child->geometry()))
                << child->objectName().toStdString();
        }
    }
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(widget) == nullptr &&
            qobject_cast<QAbstractButton*>(widget) == nullptr &&
            qobject_cast<QLineEdit*>(widget) == nullptr) {
            continue;
        }
        const QSize hint = widget->sizeHint();
        EXPECT_LE(hint.height(), widget->height()) << widget->objectName().toStdString();
        if (qobject_cast<QLineEdit*>(widget) == nullptr) {
            EXPECT_LE(hint.width(), widget->width()) << widget->objectName().toStdString();
        }
        EXPECT_TRUE(dialog.rect().contains(widget->mapTo(&dialog, widget->rect().bottomRight())))
            << widget->objectName().toStdString();
    }
}

}  // namespace dw::test
