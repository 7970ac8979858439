/*
 * Keeps one entry per dialog id. On the first open of an id the entry's factory creates the
 * dialog, and the entry then owns and reuses it. The entry's opening rule decides whether the main
 * window is disabled before or after the dialog is shown.
 */
#include "app/dialogregistry.h"

namespace dw {

// Adding an id a second time replaces its entry and destroys any dialog already created for it.
void DialogRegistry::add(DialogId id, Opening opening, Factory create, TextTaker takeText) {
    entries_[id] = Entry{opening, std::move(create), std::move(takeText), nullptr};
}

bool DialogRegistry::isAvailable(DialogId id) const {
    return entries_.contains(id);
}

QWidget* DialogRegistry::loaded(DialogId id) const {
    const auto found = entries_.find(id);
    return found == entries_.end() ? nullptr : found->second.dialog.get();
}

void DialogRegistry::open(DialogId id, const TextSource& text) {
    const auto found = entries_.find(id);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    if (!entry.dialog) entry.dialog = entry.create();
    if (entry.opening == Opening::DisableMainFirst) mainWindow_.disableMainWindow();
    entry.dialog->show();
    // A dialog that refused to open has already handed the main window back.
    if (!entry.dialog->isVisible()) return;
    if (entry.opening == Opening::DisableMainAfter) mainWindow_.disableMainWindow();
    // Text is handed over only to a dialog that stayed visible. Without a TextTaker, the text
    // source is never called.
    if (text && entry.takeText) entry.takeText(*entry.dialog, text());
}

}  // namespace dw
