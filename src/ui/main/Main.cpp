#include "ui/main/Main.h"

namespace dw {

Main::Main(Platform& platform, Session& session, QWidget* parent)
    : QMainWindow(parent), platform_(platform), session_(session) {}

}  // namespace dw
