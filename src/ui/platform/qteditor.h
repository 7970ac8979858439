#pragma once
// Finding the text editor of the machine the program runs on: Notepad on Windows; elsewhere
// the desktop's handler for plain text, started directly when its desktop entry says how, so
// that it opens a file that does not exist yet as well.

#include <QString>
#include <QStringList>
#include <optional>

#include "ui/platform/qtprocess.h"

namespace dw {

struct EditorChoice {
    // What to start; nullopt when this machine has no editor that can open the file.
    std::optional<ProcessRequest> request;
    // The command that was or would have been tried, for the message when nothing starts.
    QString tried;
};

// The editor for `file` (a native path), in a window of `style` where the platform allows.
EditorChoice textEditorFor(const QString& file, WindowStyle style);

// The program and arguments of a desktop entry's Exec value with `file` put in: the first
// file or URL field code stands for it, the other codes for nothing; without one, the file
// goes last. Double quotes and their backslash escapes are honoured.
QStringList desktopExecArguments(const QString& exec, const QString& file);

}  // namespace dw
