#pragma once
// Window titles that fit their title bar. The window system draws the bar, in its own font and
// with its own buttons, so the room a title needs is an estimate, made on the generous side:
// the title in the bold title font, plus one slot per button of the bar and one for the icon.

#include <QString>

class QWidget;

namespace dw {

// The narrowest width of `window` at which its title bar shows `title` whole. A window that
// asks for its own set of title-bar buttons is counted with those; any other with a
// minimize, a maximize and a close button, as most window systems then give it.
int titleBarWidth(const QWidget& window, const QString& title);

// Widens `window` to the width its current title needs, keeping a fixed width fixed.
void fitTitle(QWidget& window);

// For a dialog of fixed size: a title bar with the close button only, as nothing else there
// has a use, which leaves the title more room.
void useCloseButtonOnly(QWidget& window);

}  // namespace dw
