#pragma once
// The platform services on Qt: message boxes, program start, clipboard and the end of the
// program.

#include <QString>
#include <memory>

#include "platform/clipboard.h"
#include "platform/installdir.h"
#include "platform/launcher.h"
#include "platform/messageboxes.h"
#include "platform/programend.h"

namespace dw {

class QtMessageBoxes final : public MessageBoxes {
  protected:
    MessageAnswer present(const Message& message) override;
};

// Starts the two outside programs the product knows: the system text editor ("notepad " and a
// file under the installation directory), which becomes the desktop's viewer for the file, and
// the companion security program (the installation directory followed by "\secure.exe").
// Any other command line is refused.
class QtLauncher final : public ProgramLauncher {
  public:
    explicit QtLauncher(const InstallDir& dir) : dir_(dir) {}
    bool start(const std::string& commandLine, WindowStyle style) override;

  private:
    bool openInEditor(const std::string& file) const;
    bool startSecurityProgram() const;

    const InstallDir& dir_;
};

class QtClipboard final : public Clipboard {
  public:
    QString text() const override;
    void setText(const QString& text) override;
};

// Ending hides every window at once (no close handlers run) and leaves the event loop. Before
// the loop runs, main() sees ended() and does not enter it.
class QtProgramEnd final : public ProgramEnd {
  public:
    void end() override;
    bool ended() const override { return ended_; }

  private:
    bool ended_ = false;
};

}  // namespace dw
