// Every dialog the main window can open, with its opening rule. A new dialog is one folder
// under ui/ and one line here.
#include "app/dialogregistry.h"
#include "ui/about/about.h"
#include "ui/backup/backupForm.h"
#include "ui/backup/restoreForm.h"
#include "ui/check/frmCheckDB.h"
#include "ui/editor/newUserForm.h"
#include "ui/editor/userOpsForm.h"
#include "ui/gate/frmALock.h"
#include "ui/logs/logsForm.h"
#include "ui/prefs/progOpsForm.h"

namespace dw {
namespace {

// The dialogs are windows of their own, never children of the main window: a child would be
// disabled along with it.
template <typename Dialog>
DialogRegistry::Factory make(const DialogContext& context) {
    return [&context] { return std::make_unique<Dialog>(context); };
}

void takeUserName(QWidget& dialog, const QString& name) {
    static_cast<newUserForm&>(dialog).setUserName(name);
}

}  // namespace

void registerProgramDialogs(DialogRegistry& registry, const DialogContext& context) {
    using Opening = DialogRegistry::Opening;
    const DialogContext& c = context;
    registry.add(DialogId::NewUser, Opening::DisableMainFirst, make<newUserForm>(c), takeUserName);
    registry.add(DialogId::UserOptions, Opening::DisableMainFirst, make<userOpsForm>(c));
    // The lock dialog hides the main window itself.
    registry.add(DialogId::Lock, Opening::DialogDecides, make<frmALock>(c));
    registry.add(DialogId::Preferences, Opening::DisableMainFirst, make<progOpsForm>(c));
    registry.add(DialogId::About, Opening::DisableMainAfter, make<about>(c));
    registry.add(DialogId::Logs, Opening::DisableMainAfter, make<logsForm>(c));
    registry.add(DialogId::CheckDatabase, Opening::DisableMainFirst, make<frmCheckDB>(c));
    // Backup and Restore disable the main window themselves when they load.
    registry.add(DialogId::Backup, Opening::DialogDecides, make<backupForm>(c));
    registry.add(DialogId::Restore, Opening::DialogDecides, make<restoreForm>(c));
}

}  // namespace dw
