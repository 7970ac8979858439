#pragma once
// The program's own read-only view of a text file, for a machine on which no text editor can
// be started: a log or the documentation is then still shown, never a dead end. The window
// stands on its own, like an editor would: nothing waits for it, and Close or Esc closes it.

#include <QDialog>

#include "platform/filesystem.h"
#include "ui/platform/qtplatform.h"

class QLabel;
class QPlainTextEdit;

namespace dw {

class TextViewer : public QDialog {
    Q_OBJECT
  public:
    // Reads the file at once; a file that is missing or unreadable gives an empty view and a
    // note that says so.
    TextViewer(FileSystem& files, const FileToView& file, QWidget* parent = nullptr);

  private:
    QLabel* note_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

// Shows a new viewer on `file`, in front; it deletes itself when closed.
void showTextViewer(FileSystem& files, const FileToView& file);

}  // namespace dw
