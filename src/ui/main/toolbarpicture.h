#pragma once
// A toolbar picture of the main window: a small drawing that runs its command when clicked,
// or when Space or Enter is pressed on it.
// While a mouse button is held on it, it sits two pixels right of and below its rest place, so
// that it looks pressed in.

#include <QAbstractButton>
#include <QPoint>
#include <QSvgRenderer>

namespace dw {

class ToolbarPicture : public QAbstractButton {
    Q_OBJECT
  public:
    // `restTwips` is the top left corner at rest; `svgResource` the drawing; `tip` is both the
    // tool tip and the accessible name, since the picture has no caption of its own.
    ToolbarPicture(const QString& objectName, QPoint restTwips, const QString& svgResource,
                   const QString& tip, QWidget* parent);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void showPressed(bool pressed);

    QSvgRenderer drawing_;
    QPoint restPosition_;
};

}  // namespace dw
