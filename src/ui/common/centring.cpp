#include "ui/common/centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace dw {
namespace {

// How often the outer size is looked at: some window systems tell of a frame without any
// event to the window.
constexpr int kFramePollMs = 20;

// Watches one window's outer size for a while after it was centred, and centres it again when
// the size changes. A move alone (the administrator dragging it) is left alone.
class FrameWatch : public QObject {
  public:
    static constexpr const char* kName = "dwFrameWatch";

    FrameWatch(QWidget& window, int waitMs)
        : QObject(&window), window_(window), centredSize_(window.frameGeometry().size()) {
        setObjectName(kName);
        window.installEventFilter(this);
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &FrameWatch::centreIfResized);
        poll->start(kFramePollMs);
        QTimer::singleShot(waitMs, this, [this] { deleteLater(); });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &window_ && (type == QEvent::Move || type == QEvent::Resize)) {
            centreIfResized();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void centreIfResized() {
        const QSize outer = window_.frameGeometry().size();
        if (outer == centredSize_) return;
        centredSize_ = outer;
        centreOnScreen(window_);
    }

    QWidget& window_;
    QSize centredSize_;
};

}  // namespace

QPoint centredPosition(const QRect& screenArea, QSize window) {
    return {screenArea.x() + (screenArea.width() - window.width()) / 2,
            screenArea.y() + (screenArea.height() - window.height()) / 2};
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    window.move(centredPosition(screen->geometry(), window.frameGeometry().size()));
}

void centreOnScreenAsFramed(QWidget& window, int waitMs) {
    centreOnScreen(window);
    const QString name = QString::fromLatin1(FrameWatch::kName);
    for (QObject* earlier : window.findChildren<QObject*>(name, Qt::FindDirectChildrenOnly))
        delete earlier;
    new FrameWatch(window, waitMs);
}

}  // namespace dw
