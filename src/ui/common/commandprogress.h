#pragma once
// The progress of a command that works through many items (users to delete, files to check
// or copy). Nothing shows for a command that is over quickly; one that runs longer than
// `showAfter` shows a progress dialog whose Cancel takes effect between items, never within
// one.

#include <QElapsedTimer>
#include <QString>
#include <chrono>

class QProgressDialog;
class QWidget;

namespace dw {

inline constexpr std::chrono::milliseconds kShowProgressAfter{500};

class CommandProgress {
  public:
    CommandProgress(QWidget* parent, QString label, int itemCount,
                    std::chrono::milliseconds showAfter = kShowProgressAfter);
    ~CommandProgress();
    CommandProgress(const CommandProgress&) = delete;
    CommandProgress& operator=(const CommandProgress&) = delete;

    // Called before each item with the number of items done so far: shows the dialog once the
    // command has run long enough, and lets it take its clicks. False when Cancel was pressed:
    // the command stops there.
    bool keepGoing(int done);
    // Takes the dialog away, if it showed.
    void close();
    // Whether the dialog has been shown.
    bool shown() const { return dialog_ != nullptr; }

  private:
    void showDialog();

    QWidget* parent_;
    QString label_;
    int itemCount_;
    std::chrono::milliseconds showAfter_;
    QElapsedTimer running_;
    QProgressDialog* dialog_ = nullptr;  // a child of the parent window while it shows
};

}  // namespace dw
