#pragma once

#include <QLineEdit>

namespace dw {

// Password boxes show each typed character as "*", as the locker's own screens do, rather than
// the desktop style's bullet.
inline void echoAsStars(QLineEdit& box) {
    box.setEchoMode(QLineEdit::Password);
    box.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

}  // namespace dw
