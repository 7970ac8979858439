#pragma once
// The platform services on Qt: message boxes, program start, clipboard and the end of the
// program.

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/installdir.h"
#include "platform/launcher.h"
#include "platform/programend.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/messageboxes.h"
#include "ui/platform/qtprocess.h"

namespace dw {

class QtMessageBoxes final : public MessageBoxes {
  protected:
    MessageAnswer present(const Message& message) override;
};

// A text file that no editor could open, for the program's own viewer.
struct FileToView {
    std::filesystem::path file;
    QString title;         // the file as the administrator knows it
    QString commandTried;  // the editor command that did not start
};

// Starts the two outside programs the product knows: the system text editor ("notepad " and a
// file under the installation directory), which becomes this machine's text editor for the
// file, and the companion security program (the installation directory followed by
// "\secure.exe"). Any other command line is refused.
class QtLauncher final : public ProgramLauncher {
  public:
    explicit QtLauncher(const InstallDir& dir, ProcessStarter& starter = systemProcesses());
    LaunchResult start(const std::string& commandLine, WindowStyle style) override;

    // Where a text file goes when no editor can be started; the file then counts as shown.
    void setFallbackViewer(std::function<void(const FileToView&)> viewer) {
        fallbackViewer_ = std::move(viewer);
    }

    // The processes of the machine the program runs on.
    static ProcessStarter& systemProcesses();

  private:
    LaunchResult openInEditor(const std::string& file, WindowStyle style) const;
    LaunchResult startSecurityProgram(WindowStyle style) const;

    const InstallDir& dir_;
    ProcessStarter& starter_;
    std::function<void(const FileToView&)> fallbackViewer_;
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
