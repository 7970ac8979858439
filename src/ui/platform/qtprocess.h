#pragma once
// Starting a program detached, with the window it should open in.

#include <QString>
#include <QStringList>

#include "platform/launcher.h"

namespace dw {

struct ProcessRequest {
    QString program;
    QStringList arguments;
    QString workingDirectory;  // empty: the program's own
    WindowStyle style = WindowStyle::NormalWithFocus;
};

// The request as one command line, the way a message shows it: the program and its
// arguments with native separators, blanks between them.
QString commandText(const ProcessRequest& request);

class ProcessStarter {
  public:
    virtual ~ProcessStarter() = default;
    // Whether the program started; nobody waits for it.
    virtual bool startDetached(const ProcessRequest& request) = 0;
};

// Starts real processes. The window style reaches the program where the window system lets a
// starter choose it (Windows); elsewhere the program opens its window as it likes.
class DetachedProcesses final : public ProcessStarter {
  public:
    bool startDetached(const ProcessRequest& request) override;
};

}  // namespace dw
