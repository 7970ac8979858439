// A secret read from the terminal: not shown while typed, and the terminal shows what is typed
// again afterwards, also when Ctrl-C ends the program during the question.
#include "platform/hiddeninput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "support/childprocess.h"
#include "support/testsystem.h"

namespace dw::test {
namespace {

using namespace std::chrono_literals;

class HiddenInputTest : public testing::Test {
  protected:
    void SetUp() override {
        if (kOnWindows) GTEST_SKIP() << "a Windows console is no terminal device to test on";
        auto opened = openPseudoTerminal();
        ASSERT_TRUE(opened) << "no pseudo-terminal";
        pty = *opened;
        ASSERT_TRUE(terminalEchoes(pty.terminal));
    }
    void TearDown() override {
        if (pty.terminal >= 0) ::close(pty.terminal);
        if (pty.keyboard >= 0) ::close(pty.keyboard);
    }

    // A few keys: one write takes them all.
    void type(const std::string& keys) const {
        const auto count = static_cast<unsigned>(keys.size());
        ASSERT_EQ(::write(pty.keyboard, keys.data(), count), static_cast<ssize_t>(count));
    }

    PseudoTerminal pty;
};

TEST_F(HiddenInputTest, TheLineIsReadUnseenAndEchoComesBack) {
    // Typed once the question is asked: turning echo off drops what was typed before.
    std::thread typist([this] {
        std::this_thread::sleep_for(200ms);
        type("s3cret\n");
    });
    const auto line = readLineWithoutEcho(pty.terminal, pty.terminal, "Password: ");
    typist.join();
    EXPECT_EQ(line, "s3cret");
    EXPECT_TRUE(terminalEchoes(pty.terminal));
    const std::string shown = shownSoFar(pty);
    EXPECT_NE(shown.find("Password: "), std::string::npos) << shown;
    EXPECT_EQ(shown.find("s3cret"), std::string::npos) << shown;
}

TEST_F(HiddenInputTest, CtrlCDuringTheQuestionEndsTheProgramWithEchoBackOn) {
    const auto answer = runInChild(
        [this] {
            interruptThisThreadAfter(200ms);
            readLineWithoutEcho(pty.terminal, pty.terminal, "Password: ");
            return std::string("went on after Ctrl-C");
        },
        10s);
    EXPECT_FALSE(answer) << *answer;  // ended by the signal, as without the question
    EXPECT_TRUE(terminalEchoes(pty.terminal));
}

}  // namespace
}  // namespace dw::test
