#pragma once
// Every window centres itself on its screen when it is loaded.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace dw {

// Where a window of outer size `window` stands centred on `screenArea`: each difference of
// sizes, a whole number of logical units, halved by integer division (which rounds towards
// zero, so a window larger than the screen is offset by half the excess the other way).
QPoint centredPosition(const QRect& screenArea, QSize window);

// Moves `window`, frame included, to the centre of its screen (the primary screen when it has
// none yet). Nothing happens without a screen.
void centreOnScreen(QWidget& window);

// How long after a first showing the window system may still add a frame.
inline constexpr int kFrameWaitMs = 2000;

// For a window just shown: centres it now, and again each time its outer size changes within
// `waitMs`. On some window systems the frame (and so the outer size) is known only a moment
// after the window is on screen; a window centred before that stands half a title bar off.
void centreOnScreenAsFramed(QWidget& window, int waitMs = kFrameWaitMs);

}  // namespace dw
