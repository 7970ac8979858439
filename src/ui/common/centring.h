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

}  // namespace dw
