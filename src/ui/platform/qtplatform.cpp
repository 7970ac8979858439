/*
 * Implements the platform services with Qt widgets. Message boxes map the program's button sets
 * and answers to QMessageBox and back, widen themselves for long titles, and turn a close by any
 * other means into the answer that changes least. The launcher accepts two command lines only. An
 * editor command has its file resolved against the installation directory and passed through
 * textEditorFor to the process starter, with an optional in-program viewer as the fallback. The
 * exact security program path is started from the installation root. The clipboard and the program
 * end call QGuiApplication and QCoreApplication directly.
 */
#include "ui/platform/qtplatform.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QWidget>
#include <filesystem>

#include "platform/installfiles.h"
#include "ui/platform/qteditor.h"
#include "ui/platform/qtext1252.h"
#include "ui/platform/qttitlefit.h"

namespace dw {
namespace {

QMessageBox::StandardButton buttonFor(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::Ok:
            return QMessageBox::Ok;
        case MessageAnswer::Yes:
            return QMessageBox::Yes;
        case MessageAnswer::No:
            return QMessageBox::No;
        case MessageAnswer::Cancel:
            return QMessageBox::Cancel;
    }
    // Reached only for a value that no case names.
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons buttonsFor(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return QMessageBox::Ok;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// button is the value QMessageBox::exec returned, which is a StandardButton for the standard
// buttons used here.
MessageAnswer answerFor(int button, MessageButtons offered) {
    switch (button) {
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        default:
            break;
    }
    // The box was closed some other way: the answer that changes least.
    switch (offered) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            // YesNo offers no Cancel, so No stands for leaving things as they are.
            return MessageAnswer::No;
        case MessageButtons::YesNoCancel:
            return MessageAnswer::Cancel;
    }
    return MessageAnswer::Cancel;
}

// Whether `text` begins with `prefix`, ignoring ASCII case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the ASCII letters fold; Windows-1252 bytes above 127 must match exactly.
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(prefix[i])) return false;
    }
    return true;
}

// Qt converts between its text and the system's file names, on Windows as elsewhere.
QString qtPath(const std::filesystem::path& path) {
    return QFileInfo(path).filePath();
}

// The trailing blank belongs to the prefix, so "notepad.exe x" and "notepadx" are not taken for
// the editor.
constexpr std::string_view kEditor = "notepad ";
// The tail that start expects right after the installation directory.
const std::string_view kSecurityProgram = openedPath(InstallFile::SecurityProgram);

// A box sizes itself to its text; a spacer as wide as the title bar needs keeps a title that is
// longer than the text whole.
void keepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QMargins margins = grid->contentsMargins();
    // The spacer sits inside the layout's margins, so they are taken off: a 300-pixel bar with
    // 11-pixel margins asks for a 278-pixel spacer.
    const int width = titleBarWidth(box, box.windowTitle()) - margins.left() - margins.right();
    // The spacer spans every column of a new last row and has zero height, so it widens the box
    // without making it taller.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

MessageAnswer QtMessageBoxes::present(const Message& message) {
    const QMessageBox::Icon icon =
        message.icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::Information;
    QMessageBox box(icon, message.title, message.text, buttonsFor(message.buttons),
                    QApplication::activeWindow());
    box.setDefaultButton(buttonFor(message.defaultButton));
    keepTitleWhole(box);
    // Ok and YesNoCancel get an explicit escape button; YesNo is left to QMessageBox's own choice.
    if (message.buttons == MessageButtons::Ok || message.buttons == MessageButtons::YesNoCancel) {
        box.setEscapeButton(message.buttons == MessageButtons::Ok ? QMessageBox::Ok
                                                                  : QMessageBox::Cancel);
    }
    // exec blocks in a local event loop until the box is closed.
    return answerFor(box.exec(), message.buttons);
}

QtLauncher::QtLauncher(const InstallDir& dir, ProcessStarter& starter)
    : dir_(dir), starter_(starter) {}

// A single DetachedProcesses is created on first use and shared by every QtLauncher that takes the
// default starter.
ProcessStarter& QtLauncher::systemProcesses() {
    static DetachedProcesses processes;
    return processes;
}

LaunchResult QtLauncher::start(const std::string& commandLine, WindowStyle style) {
    // Editor commands are matched first, and everything after "notepad " is taken as the file,
    // just as typed.
    if (startsWithNoCase(commandLine, kEditor)) {
        return openInEditor(commandLine.substr(kEditor.size()), style);
    }
    const std::string& dir = dir_.text();
    // Together the three checks require exactly the directory followed by the security program
    // path, in any ASCII case, with nothing after it.
    if (startsWithNoCase(commandLine, dir) &&
        commandLine.size() == dir.size() + kSecurityProgram.size() &&
        startsWithNoCase(std::string_view(commandLine).substr(dir.size()), kSecurityProgram)) {
        return startSecurityProgram(style);
    }
    // Any other command is refused without being started, and is returned as the command tried.
    return {false, commandLine};
}

// The editor is started on the file whether or not it exists, as Notepad offers to create a
// missing one. When none can be started the file is shown in the program's own viewer, if
// there is one.
LaunchResult QtLauncher::openInEditor(const std::string& file, WindowStyle style) const {
    // Files of the installation are named with backslashes after the directory; map them back
    // to the file on disk.
    const std::string& dir = dir_.text();
    // Whether the file lies inside the installation decides both how it is found on disk and which
    // title the viewer shows.
    const bool inInstallation = startsWithNoCase(file, dir);
    const std::string_view relative =
        std::string_view(file).substr(inInstallation ? dir.size() : 0);
    const std::filesystem::path onDisk =
        inInstallation ? dir_.resolve(relative) : QFileInfo(fromCp1252(file)).filesystemFilePath();
    const EditorChoice editor = textEditorFor(qtPath(onDisk), style);
    // The tried command is kept even when the viewer shows the file in the editor's place.
    LaunchResult result{false, toCp1252Lossy(editor.tried)};
    // With no request the starter is skipped, and a refused start falls through to the viewer just
    // as a missing editor does.
    if (editor.request && starter_.startDetached(*editor.request)) {
        result.started = true;
    } else if (fallbackViewer_) {
        const QString title = inInstallation ? fromCp1252(dir_.display(relative)) : qtPath(onDisk);
        fallbackViewer_({onDisk, title, editor.tried});
        // Showing the file in the viewer counts as a start, so the caller reports no failure.
        result.started = true;
    }
    return result;
}

LaunchResult QtLauncher::startSecurityProgram(WindowStyle style) const {
    const ProcessRequest request{
        qtPath(dir_.resolve(kSecurityProgram)), {}, qtPath(dir_.root()), style};
    LaunchResult result{false, toCp1252Lossy(commandText(request))};
    const QFileInfo info(request.program);
    // A start is tried only for an existing, executable regular file; otherwise the result reports
    // the command as not started.
    if (info.isFile() && info.isExecutable()) result.started = starter_.startDetached(request);
    return result;
}

QString QtClipboard::text() const {
    return QGuiApplication::clipboard()->text();
}

void QtClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

void QtProgramEnd::end() {
    // A second call does nothing, so exit is requested only once.
    if (ended_) return;
    ended_ = true;
    // exit takes effect only when control returns to the event loop, so the windows are hidden
    // first to leave the screen at once.
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    QCoreApplication::exit(0);
}

}  // namespace dw
