#include "ui/common/dialogkeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QWidget>
#include <algorithm>

namespace dw {

DialogKeys::DialogKeys(QWidget& dialog, std::function<void()> onEnter,
                       std::function<void()> onEscape)
    : QObject(&dialog),
      dialog_(dialog),
      onEnter_(std::move(onEnter)),
      onEscape_(std::move(onEscape)) {
    // A drop-down list is a window of its own, created on demand: create it now so that it is
    // watched too.
    for (QComboBox* combo : dialog.findChildren<QComboBox*>()) combo->view();
    dialog.installEventFilter(this);
    for (QWidget* child : dialog.findChildren<QWidget*>()) child->installEventFilter(this);
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Shortcut) return clickAtOnce(watched, event);
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Escape) return QObject::eventFilter(watched, event);
    // An open list is a window of its own; its Enter can pass by here again once the list has
    // chosen and closed, so the window it comes from decides, not whether a list is open now.
    const auto* widget = qobject_cast<QWidget*>(watched);
    const bool fromList = anyDropDownOpen() || (widget != nullptr && widget->window() != &dialog_);
    if (enter && enterChoosesInOpenLists_ && fromList) {
        return QObject::eventFilter(watched, event);  // the list chooses and closes itself
    }
    closeDropDowns();
    if (enter) {
        onEnter_();
    } else {
        onEscape_();
    }
    return true;
}

// A button's access key normally clicks it a moment later, after showing it pressed; an Enter
// typed in that moment would run the default command on the old state. The click happens at
// once instead, so Enter always acts on what the dialog shows.
bool DialogKeys::clickAtOnce(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
    if (!button->isEnabled()) return true;
    if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus) != 0) {
        button->setFocus(Qt::ShortcutFocusReason);
    }
    button->click();
    return true;
}

bool DialogKeys::anyDropDownOpen() const {
    const auto combos = dialog_.findChildren<QComboBox*>();
    return std::any_of(combos.begin(), combos.end(),
                       [](QComboBox* combo) { return combo->view()->isVisible(); });
}

void DialogKeys::closeDropDowns() {
    for (QComboBox* combo : dialog_.findChildren<QComboBox*>()) combo->hidePopup();
}

}  // namespace dw
