#pragma once
// How the main window asks for the program's other dialogs without knowing them: each dialog
// has an id, and whoever owns the dialogs creates each one when it is first needed and applies
// its opening rule (who disables or hides the main window, and when).

#include <QString>
#include <functional>

namespace dw {

enum class DialogId {
    NewUser,
    UserOptions,
    Lock,
    Preferences,
    Logs,
    CheckDatabase,
    Backup,
    Restore,
    About,
};

class DialogOpener {
  public:
    // Text handed to a dialog once it is showing (Paste's name for the New User dialog); called
    // then, so that it reads its source at that moment.
    using TextSource = std::function<QString()>;

    virtual ~DialogOpener() = default;

    // Whether this build has the dialog; the commands that open it are enabled by this.
    virtual bool isAvailable(DialogId id) const = 0;
    // Shows the dialog without waiting for it. Does nothing for a dialog that is not available.
    virtual void open(DialogId id, const TextSource& text = {}) = 0;
};

}  // namespace dw
