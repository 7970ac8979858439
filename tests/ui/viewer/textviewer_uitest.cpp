// The program's own read-only view of a file, shown when no text editor starts.
#include "ui/viewer/textviewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "support/faultyfilesystem.h"
#include "support/tempinstall.h"

namespace dw::test {
namespace {

class TextViewerTest : public ::testing::Test {
  protected:
    // The file is given as its real path under the temporary installation, a shown name used as
    // the window title, and a command text that the note displays.
    FileToView fileToView(const char* relative) const {
        return {install.root() / relative, QStringLiteral("C:\\DW\\") + relative,
                QStringLiteral("xdg-open /dw/file")};
    }

    static QString shownText(QWidget& viewer) {
        return viewer.findChild<QPlainTextEdit*>("text")->toPlainText();
    }
    static QString note(QWidget& viewer) { return viewer.findChild<QLabel*>("note")->text(); }

    TempInstall install;
    RealFileSystem files;
};

TEST_F(TextViewerTest, ShowsTheFileDecodedReadOnlyUnderItsName) {
    // Windows-1252 bytes: e acute, the euro sign, a curly quote; every kind of line end.
    install.write("logs/admin.txt", "caf\xE9 \x80 \x93quoted\x94\r\nsecond\nthird\rlast");
    TextViewer viewer(files, fileToView("logs/admin.txt"));
    // The title is the shown name exactly as given, with mixed separators kept.
    EXPECT_EQ(viewer.windowTitle(), "C:\\DW\\logs/admin.txt");
    // "\r\n", "\n" and "\r" each become a single "\n".
    EXPECT_EQ(shownText(viewer),
              QStringLiteral("caf\u00E9 \u20AC \u201Cquoted\u201D\nsecond\nthird\nlast"));
    EXPECT_TRUE(viewer.findChild<QPlainTextEdit*>("text")->isReadOnly());
    // The note names the command. With the file readable, it carries no missing-file text.
    EXPECT_TRUE(note(viewer).contains("xdg-open /dw/file"));
    EXPECT_FALSE(note(viewer).contains("does not exist"));
}

TEST_F(TextViewerTest, AMissingOrUnreadableFileGivesAnEmptyViewAndANote) {
    install.write("logs/locker.txt", "secret\r\n");
    FaultyFileSystem refusing;
    refusing.failOperation(1);  // the viewer's one read
    // errorlog.txt was never written, so it does not exist. locker.txt exists, but its one read
    // fails through the refusing file system.
    const struct {
        const char* file;
        FileSystem* fileSystem;
        const char* noted;
    } cases[] = {
        {"logs/errorlog.txt", &files, "The file does not exist."},
        {"logs/locker.txt", &refusing, "The file could not be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TextViewer viewer(*c.fileSystem, fileToView(c.file));
        EXPECT_EQ(shownText(viewer), QString());
        EXPECT_TRUE(note(viewer).contains(c.noted)) << note(viewer).toStdString();
    }
    EXPECT_FALSE(install.exists("logs/errorlog.txt"));  // looking creates nothing
}

TEST_F(TextViewerTest, ShownInFrontAndGoneAfterCloseOrEsc) {
    install.write("readme.txt", "Read me\r\n");
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Close");
        // showTextViewer returns nothing, so the visible TextViewer is found among the top-level
        // widgets.
        showTextViewer(files, fileToView("readme.txt"));
        TextViewer* viewer = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<TextViewer*>(top); found && found->isVisible()) {
                viewer = found;
            }
        }
        ASSERT_NE(viewer, nullptr);
        // The QPointer becomes null only when the viewer is deleted. The wait therefore proves
        // that closing deletes it, not just hides it.
        QPointer<TextViewer> alive(viewer);
        if (byEsc) {
            QTest::keyClick(viewer, Qt::Key_Escape);
        } else {
            QTest::mouseClick(viewer->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
        }
        // qWaitFor keeps the event loop running until the pointer clears or its timeout passes, so
        // a deferred deletion can happen.
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }));
    }
}

}  // namespace
}  // namespace dw::test
