/*
 * Makes LogLabel a link-like label. The constructor underlines the caption, sets a pointing cursor
 * and the rest colour. The first label built installs an accessibility factory, so screen readers
 * see every LogLabel as a link with a press action. A left click counts only when it is released
 * inside the label, and setHighlighted switches the text colour.
 */
#include "ui/main/loglabel.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace dw {
namespace {

// A screen reader meets the label as what it is: a link that opens its log when pressed.
class LogLabelLink : public QAccessibleWidget {
  public:
    explicit LogLabelLink(LogLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        // The accessible name is the label's caption.
        if (kind == QAccessible::Name) return static_cast<LogLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        // Press is added to the base action names.
        return QAccessibleWidget::actionNames() << pressAction();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // Press emits the same clicked signal as a mouse click, so the window's connections
            // serve both.
            emit static_cast<LogLabel*>(widget())->clicked();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* logLabelFactory(const QString&, QObject* object) {
    auto* label = qobject_cast<LogLabel*>(object);
    // Any other object gets null from this factory.
    return label != nullptr ? new LogLabelLink(label) : nullptr;
}

}  // namespace

LogLabel::LogLabel(const QString& objectName, const QString& caption, const QString& tip,
                   QWidget* parent)
    : QLabel(caption, parent) {
    // A static local initialises once, so only the first LogLabel constructed installs the
    // factory.
    static const bool linkInstalled = [] {
        QAccessible::installFactory(logLabelFactory);
        return true;
    }();
    (void)linkInstalled;
    setObjectName(objectName);
    setToolTip(tip);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setCursor(Qt::PointingHandCursor);
    // highlighted_ starts true, so this call passes the early return and paints the rest colour.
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
    // A release outside the label, after the pointer was dragged away, gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace dw
