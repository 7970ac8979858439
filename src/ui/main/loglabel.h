#pragma once
// A log-event label of the main window: an underlined caption, drawn like a link, that opens
// its log when clicked. It is blue at rest and red while the mouse points at it; the window
// decides when each colour applies.

#include <QLabel>

namespace dw {

class LogLabel : public QLabel {
    Q_OBJECT
  public:
    LogLabel(const QString& objectName, const QString& caption, const QString& tip,
             QWidget* parent);

    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    static QColor restColour() { return {0, 0, 255}; }
    static QColor highlightColour() { return {255, 0, 0}; }

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool highlighted_ = true;
};

}  // namespace dw
