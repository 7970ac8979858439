/*
 * Fonts and pictures for the dialogs. The font helpers ask for the designed families with a style
 * hint to fall back on. The picture helpers render an SVG resource into a transparent pixmap at
 * the target's device pixel ratio, then size and name the label that shows it.
 */
#include "ui/common/designfonts.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace dw {

QFont timesNewRoman(int pointSize, bool bold, bool italic) {
    QFont font(QStringLiteral("Times New Roman"), pointSize);
    // The families are tried in this order, so a system without the first still gets a close serif
    // font.
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                      QStringLiteral("Nimbus Roman"), QStringLiteral("Times")});
    font.setStyleHint(QFont::Serif);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont msSansSerif(qreal pointSize) {
    QFont font(QStringLiteral("MS Sans Serif"));
    // A fractional size is accepted, for example msSansSerif(8) gives 8 points.
    font.setPointSizeF(pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QPixmap svgPixmap(const QString& resource, QSize size, qreal devicePixelRatio) {
    // The pixmap is made in device pixels: a 32×32 picture at ratio 2 gets a 64×64 backing and is
    // drawn in a 32×32 logical rectangle.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    // The painter is ended before the pixmap is returned.
    painter.end();
    return pixmap;
}

QLabel* svgPicture(const QString& objectName, const QString& resource, QSize size,
                   const QString& tooltip, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    // parent is dereferenced here, so it must not be null.
    label->setPixmap(svgPixmap(resource, size, parent->devicePixelRatioF()));
    label->setFixedSize(size);
    label->setToolTip(tooltip);
    // The tooltip doubles as the accessible name, so a screen reader reads what a mouse user sees.
    label->setAccessibleName(tooltip);
    return label;
}

QGroupBox* designedFrame(const QString& caption, QWidget* parent) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
    return frame;
}

}  // namespace dw
