#pragma once
// The fonts and pictures the program's windows were designed with, shared by the splash and the
// About dialog.

#include <QFont>
#include <QString>

class QGroupBox;
class QLabel;
class QPixmap;
class QSize;
class QWidget;

namespace dw {

// Times New Roman, or where it is missing its metric twins and then any serif face.
QFont timesNewRoman(int pointSize, bool bold, bool italic);

// MS Sans Serif, the dialogs' design font, or where it is missing any sans-serif face.
QFont msSansSerif(qreal pointSize);

// An SVG drawn at `size` device-independent pixels for a screen of the given density.
QPixmap svgPixmap(const QString& resource, QSize size, qreal devicePixelRatio);

// A picture control: an SVG drawn at `size` pixels, sharp on high-density screens. It has no
// caption, so its tool tip is also its accessible name.
QLabel* svgPicture(const QString& objectName, const QString& resource, QSize size,
                   const QString& tooltip, QWidget* parent);

// A frame placed at a designed position, its caption drawn on the frame's top line as the
// product's frames have it, so the controls the design puts just below the caption stay inside
// the frame whatever the desktop style does with captions.
QGroupBox* designedFrame(const QString& caption, QWidget* parent);

}  // namespace dw
