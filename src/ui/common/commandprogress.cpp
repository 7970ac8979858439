#include "ui/common/commandprogress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>
#include <utility>

#include "ui/platform/qttitlefit.h"

namespace dw {

CommandProgress::CommandProgress(QWidget* parent, QString label, int itemCount,
                                 std::chrono::milliseconds showAfter)
    : parent_(parent), label_(std::move(label)), itemCount_(itemCount), showAfter_(showAfter) {
    running_.start();
}

CommandProgress::~CommandProgress() {
    close();
}

bool CommandProgress::keepGoing(int done) {
    if (!dialog_) {
        if (running_.elapsed() < showAfter_.count()) return true;
        showDialog();
    }
    dialog_->setValue(done);
    // The dialog is modal to its window: only its own Cancel can be clicked meanwhile.
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

void CommandProgress::close() {
    if (!dialog_) return;
    delete dialog_;
    dialog_ = nullptr;
}

void CommandProgress::showDialog() {
    dialog_ = new QProgressDialog(label_, QStringLiteral("Cancel"), 0, itemCount_, parent_);
    dialog_->setObjectName(QStringLiteral("commandProgress"));
    if (parent_ != nullptr) dialog_->setWindowTitle(parent_->window()->windowTitle());
    fitTitle(*dialog_);  // the label is short; the window's title is not
    dialog_->setWindowModality(Qt::WindowModal);
    // The command decides when it shows and when it goes.
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
}

}  // namespace dw
