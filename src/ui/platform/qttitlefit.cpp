/*
 * Estimates a title bar's width from the system title font, made bold and at least 10 points. Each
 * button and the icon add a square slot, and fixed margins are added on top. fitTitle applies the
 * estimate as a minimum width, or as the fixed width.
 */
#include "ui/platform/qttitlefit.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace dw {
namespace {

// Room beside the title and the buttons: the frame's edges and the gaps between them.
constexpr int kBarMargins = 16;
// Title fonts are seldom smaller than this on any desktop.
constexpr qreal kLeastTitlePoints = 10.0;

int buttonSlots(const QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    // Without CustomizeWindowHint the window system picks the buttons, and three are counted.
    if (!flags.testFlag(Qt::CustomizeWindowHint)) return 3;
    return int(flags.testFlag(Qt::WindowMinimizeButtonHint)) +
           int(flags.testFlag(Qt::WindowMaximizeButtonHint)) +
           int(flags.testFlag(Qt::WindowCloseButtonHint));
}

}  // namespace

int titleBarWidth(const QWidget& window, const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    if (font.pointSizeF() < kLeastTitlePoints) font.setPointSizeF(kLeastTitlePoints);
    const QFontMetrics metrics(font);
    // A slot is the line height plus 6 pixels: a 16-pixel height gives 22, so three buttons and
    // the icon add 88.
    const int slot = metrics.height() + 6;
    const int iconSlot = 1;
    return metrics.horizontalAdvance(title) + (buttonSlots(window) + iconSlot) * slot + kBarMargins;
}

void fitTitle(QWidget& window) {
    const int needed = titleBarWidth(window, window.windowTitle());
    // Equal minimum and maximum widths mean a fixed width, which is only ever widened and stays
    // fixed.
    if (window.minimumWidth() == window.maximumWidth()) {
        if (window.minimumWidth() < needed) window.setFixedWidth(needed);
        return;
    }
    window.setMinimumWidth(std::max(window.minimumWidth(), needed));
}

void useCloseButtonOnly(QWidget& window) {
    // Minimize and maximize are cleared and the other flags are kept.
    window.setWindowFlags((window.windowFlags() & ~Qt::WindowMinMaxButtonsHint) |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
}

}  // namespace dw
