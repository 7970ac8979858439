#include "ui/common/centring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace dw {

QPoint centredPosition(const QRect& screenArea, QSize window) {
    return {screenArea.x() + (screenArea.width() - window.width()) / 2,
            screenArea.y() + (screenArea.height() - window.height()) / 2};
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    window.move(centredPosition(screen->geometry(), window.frameGeometry().size()));
}

}  // namespace dw
