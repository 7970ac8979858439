#pragma once
// The main window: the user list, the counts, the menus and the toolbar pictures.

#include <QMainWindow>

#include "app/session.h"
#include "platform/platform.h"

namespace dw {

class Main : public QMainWindow {
    Q_OBJECT
public:
    Main(Platform& platform, Session& session, QWidget* parent = nullptr);

private:
    Platform& platform_;
    Session& session_;
};

}  // namespace dw
