#pragma once
// Fakes of the platform services for window tests. The message-box fake answers from a script
// and fails the test for a box nobody expected or an expected box that never came.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "ui/platform/platform.h"

namespace dw::test {

class FakeMessageBoxes final : public MessageBoxes {
  public:
    ~FakeMessageBoxes() override;
    // The next box must have this title and text; it is answered with `answer`.
    void expect(const QString& title, const QString& text,
                MessageAnswer answer = MessageAnswer::Ok);
    // Every box shown so far, in order, with its title already completed.
    const std::vector<Message>& shown() const { return shown_; }
    // Fails the test for each expected box that has not been shown, and forgets them.
    void verifyAllShown();
    // While set, every box is taken without being expected and answered OK, for a test that
    // cannot know beforehand which box a step shows and reads shown() afterwards.
    bool takeEveryBox = false;

  protected:
    MessageAnswer present(const Message& message) override;

  private:
    struct Expected {
        QString title;
        QString text;
        MessageAnswer answer;
    };
    std::deque<Expected> expected_;
    std::vector<Message> shown_;
};

class FakeLauncher final : public ProgramLauncher {
  public:
    LaunchResult start(const std::string& commandLine, WindowStyle style) override {
        started.emplace_back(commandLine, style);
        return {succeeds, triedInstead.empty() ? commandLine : triedInstead};
    }
    std::vector<std::pair<std::string, WindowStyle>> started;
    bool succeeds = true;
    // The command a real launcher would name as tried, when not the command line itself.
    std::string triedInstead;
};

class FakeClipboard final : public Clipboard {
  public:
    QString text() const override { return contents; }
    void setText(const QString& text) override { contents = text; }
    QString contents;
};

class FakeClock final : public Clock {
  public:
    LocalDateTime now() const override { return moment; }
    LocalDateTime moment{1999, 12, 7, 14, 5, 9};
};

class FakeProgramEnd final : public ProgramEnd {
  public:
    void end() override { ++endCount; }
    bool ended() const override { return endCount > 0; }
    int endCount = 0;
};

class FakeSingleInstance final : public SingleInstance {
  public:
    bool anotherCopyRunning() override { return running; }
    bool running = false;
};

// All fakes together, over the real file system.
struct FakePlatform {
    FakeMessageBoxes messages;
    FakeLauncher launcher;
    FakeClipboard clipboard;
    FakeClock clock;
    FakeProgramEnd programEnd;
    FakeSingleInstance singleInstance;
    RealFileSystem files;
    Platform platform{messages, launcher, clipboard, clock, programEnd, singleInstance, files};

    // The same fakes over another file layer, for tests that refuse or record file operations.
    Platform withFiles(FileSystem& otherFiles) {
        return {messages, launcher, clipboard, clock, programEnd, singleInstance, otherFiles};
    }
};

}  // namespace dw::test
