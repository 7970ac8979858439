/*
 * Wraps QDialog's own showing in the program's load, open-check, centring and activation steps.
 * setVisible(true) on a hidden dialog loads it if needed, asks mayOpen, shows it, centres it after
 * each load and then activates it, either at once or through a queued call that a hide cancels.
 */
#include "ui/common/programdialog.h"

#include <QCloseEvent>

#include "ui/common/centring.h"
#include "ui/platform/qttitlefit.h"

namespace dw {

ProgramDialog::ProgramDialog(const DialogContext& context, Closing closing, Activation activation,
                             QWidget* parent)
    : QDialog(parent), context_(context, *this), closing_(closing), activation_(activation) {
    setModal(false);
}

void ProgramDialog::loadNow() {
    loaded_ = true;
    centrePending_ = true;
    Form_Load();
}

void ProgramDialog::setVisible(bool visible) {
    // Hiding, or showing a dialog that is already visible, only passes through; a hide also
    // cancels a queued activation.
    if (!visible || isVisible()) {
        if (!visible) activationPending_ = false;
        QDialog::setVisible(visible);
        return;
    }
    if (!loaded_) loadNow();
    if (!mayOpen()) return;
    fitTitle(*this);
    QDialog::setVisible(true);
    if (centrePending_) {
        // Centred with its frame, which the window system adds only once the dialog is shown,
        // and on some systems only a moment later.
        centrePending_ = false;
        centreOnScreenAsFramed(*this);
    }
    activate();
}

void ProgramDialog::activate() {
    if (activation_ == Activation::AtOnce) {
        form_activate();
        return;
    }
    activationPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!activationPending_) return;
            activationPending_ = false;
            form_activate();
        },
        Qt::QueuedConnection);
}

void ProgramDialog::closeEvent(QCloseEvent* event) {
    Form_Unload();
    // Only an unloading dialog forgets its load, so its next showing runs Form_Load again and is
    // centred anew.
    if (closing_ == Closing::Unload) loaded_ = false;
    event->accept();
}

}  // namespace dw
