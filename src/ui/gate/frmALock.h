#pragma once
// The lock dialog: hides the main window until an administrator logs in again. It stays loaded
// between uses and starts afresh each time it is shown.

#include "ui/gate/admingate.h"

namespace dw {

class frmALock : public AdminGate {
    Q_OBJECT
  public:
    frmALock(const DialogContext& context, QWidget* parent = nullptr);

  protected:
    void beforeActivate() override;
    void admitted() override;
    QString pfileMissingText() const override;
    void endProgram() override;
};

}  // namespace dw
