// Every dialog the main window can open, with its opening rule. A new dialog is one folder
// under ui/ and one line here.
#include "app/dialogregistry.h"
#include "ui/editor/newUserForm.h"
#include "ui/editor/userOpsForm.h"
#include "ui/gate/frmALock.h"

namespace dw {
namespace {

// The dialogs are windows of their own, never children of the main window: a child would be
// disabled along with it.
template <typename Dialog>
DialogRegistry::Factory make(Platform& platform, Session& session, MainWindowLink& mainWindow) {
    return [&platform, &session, &mainWindow] {
        return std::make_unique<Dialog>(platform, session, mainWindow);
    };
}

void takeUserName(QWidget& dialog, const QString& name) {
    static_cast<newUserForm&>(dialog).setUserName(name);
}

}  // namespace

void registerProgramDialogs(DialogRegistry& registry, Platform& platform, Session& session,
                            MainWindowLink& mainWindow) {
    using Opening = DialogRegistry::Opening;
    auto& p = platform;
    auto& s = session;
    auto& m = mainWindow;
    registry.add(DialogId::NewUser, Opening::DisableMainFirst, make<newUserForm>(p, s, m),
                 takeUserName);
    registry.add(DialogId::UserOptions, Opening::DisableMainFirst, make<userOpsForm>(p, s, m));
    // The lock dialog hides the main window itself.
    registry.add(DialogId::Lock, Opening::DialogDecides, make<frmALock>(p, s, m));
}

}  // namespace dw
