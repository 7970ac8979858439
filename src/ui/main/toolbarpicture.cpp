#include "ui/main/toolbarpicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "ui/common/twips.h"

namespace dw {
namespace {

// 480 twips: the size the pictures are drawn at.
constexpr int kPictureSide = 32;
// A pressed picture moves 30 twips right and 30 twips down.
constexpr int kPressedOffset = 30 / kTwipsPerPixel;

}  // namespace

ToolbarPicture::ToolbarPicture(const QString& objectName, QPoint restTwips,
                               const QString& svgResource, const QString& tip, QWidget* parent)
    : QAbstractButton(parent), drawing_(svgResource), restPosition_(twipsToPixels(restTwips)) {
    setObjectName(objectName);
    setToolTip(tip);
    setAccessibleName(tip);
    // Reached by Tab, so that its command works without a mouse, but a click leaves the focus
    // where it was (on the user list, whose selection the command acts on).
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setGeometry(QRect(restPosition_, sizeHint()));
}

QSize ToolbarPicture::sizeHint() const {
    return {kPictureSide, kPictureSide};
}

void ToolbarPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    if (!isEnabled()) painter.setOpacity(0.4);
    drawing_.render(&painter, QRectF(rect()));
}

void ToolbarPicture::keyPressEvent(QKeyEvent* event) {
    // Space presses it as any button; Enter too, as it runs the current thing everywhere else.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ToolbarPicture::mousePressEvent(QMouseEvent* event) {
    // Any button presses the picture in; only the left one can click it.
    showPressed(true);
    QAbstractButton::mousePressEvent(event);
    event->accept();  // keeps the release of any button here, to move the picture back
}

void ToolbarPicture::mouseReleaseEvent(QMouseEvent* event) {
    // The click is decided against the pressed place, where the button went down.
    QAbstractButton::mouseReleaseEvent(event);
    showPressed(false);
}

void ToolbarPicture::showPressed(bool pressed) {
    move(pressed ? restPosition_ + QPoint(kPressedOffset, kPressedOffset) : restPosition_);
}

}  // namespace dw
