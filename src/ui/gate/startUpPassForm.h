#pragma once
// The start-up log-in dialog: shown once, by the splash, when the start-up password is on. A
// successful log-in brings the splash back, whose "Continue" opens the main window.

#include "ui/gate/admingate.h"

namespace dw {

class startUpPassForm : public AdminGate {
    Q_OBJECT
  public:
    startUpPassForm(const DialogContext& context, QWidget& splash, QWidget* parent = nullptr);

  protected:
    void Form_Load() override;
    void admitted() override;
    QString pfileMissingText() const override;

  private:
    QWidget& splash_;
};

}  // namespace dw
