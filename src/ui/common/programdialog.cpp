#include "ui/common/programdialog.h"

#include <QCloseEvent>

namespace dw {

ProgramDialog::ProgramDialog(Closing closing, QWidget* parent)
    : QDialog(parent), closing_(closing) {
    setModal(false);
}

void ProgramDialog::loadNow() {
    loaded_ = true;
    Form_Load();
}

void ProgramDialog::setVisible(bool visible) {
    if (!visible || isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    if (!loaded_) loadNow();
    if (!mayOpen()) return;
    QDialog::setVisible(true);
    form_activate();
}

void ProgramDialog::closeEvent(QCloseEvent* event) {
    Form_Unload();
    if (closing_ == Closing::Unload) loaded_ = false;
    event->accept();
}

}  // namespace dw
