#pragma once
// The program's dialogs, owned outside the main window. Each is registered with how to create
// it and how it opens; it is created when it is first opened and then kept, so a dialog that
// only hides when it closes keeps its controls' state until its next opening.

#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "ui/common/dialogcontext.h"
#include "ui/common/dialogopener.h"
#include "ui/common/mainwindowlink.h"

namespace dw {

class DialogRegistry : public DialogOpener {
  public:
    // Who takes the main window out of use while the dialog is open.
    enum class Opening {
        DisableMainFirst,  // disabled, then the dialog shown
        DisableMainAfter,  // the dialog shown, then the main window disabled
        DialogDecides,     // the dialog disables or hides it itself when it loads
    };
    using Factory = std::function<std::unique_ptr<QWidget>()>;
    // Hands a dialog the text of DialogOpener::open.
    using TextTaker = std::function<void(QWidget& dialog, const QString& text)>;

    explicit DialogRegistry(MainWindowLink& mainWindow) : mainWindow_(mainWindow) {}

    void add(DialogId id, Opening opening, Factory create, TextTaker takeText = {});

    bool isAvailable(DialogId id) const override;
    void open(DialogId id, const TextSource& text = {}) override;

    // The dialog once it has been created, else nullptr.
    QWidget* loaded(DialogId id) const;

  private:
    struct Entry {
        Opening opening;
        Factory create;
        TextTaker takeText;
        std::unique_ptr<QWidget> dialog;
    };

    MainWindowLink& mainWindow_;
    std::map<DialogId, Entry> entries_;
};

// Registers every dialog of the program: one line per dialog. Each dialog is made from
// `context`, which must outlive the registry.
void registerProgramDialogs(DialogRegistry& registry, const DialogContext& context);

}  // namespace dw
