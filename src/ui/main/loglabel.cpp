#include "ui/main/loglabel.h"

#include <QMouseEvent>

namespace dw {

LogLabel::LogLabel(const QString& objectName, const QString& caption, const QString& tip,
                   QWidget* parent)
    : QLabel(caption, parent) {
    setObjectName(objectName);
    setToolTip(tip);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    setHighlighted(false);
}

void LogLabel::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, highlighted ? highlightColour() : restColour());
    setPalette(colours);
}

void LogLabel::mousePressEvent(QMouseEvent* event) {
    // Taking the press keeps the release here, where the click is recognised.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void LogLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace dw
