// The text editor on a desktop without Notepad: which command is tried, that a missing file is
// opened all the same, the window style handed on, and the program's own viewer when nothing
// can be started. The desktop is a scratch directory of small scripts on the PATH.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "support/tempinstall.h"
#include "ui/platform/qteditor.h"
#include "ui/platform/qtplatform.h"

namespace dw {
namespace {

using test::TempInstall;

TEST(DesktopExecArguments, PutTheFileWhereTheEntrySaysAndDropTheOtherFieldCodes) {
    // The space in the path checks that the file stays one argument.
    const QString file = QStringLiteral("/opt/dw dir/logs/admin.txt");
    const struct {
        const char* exec;
        QStringList arguments;
    } cases[] = {
        {"gedit %U", {"gedit", file}},
        {"kate -b %u", {"kate", "-b", file}},
        {"mousepad %F", {"mousepad", file}},
        {"leafpad", {"leafpad", file}},
        {"ed --file=%f", {"ed", "--file=" + file}},
        {"ed %i %c %k %f %f", {"ed", file}},
        {"ed --percent=100%% %f", {"ed", "--percent=100%", file}},
        {"\"/opt/my editor/ed\" --new %f", {"/opt/my editor/ed", "--new", file}},
        {"ed \"say \\\"hi\\\"\" %f", {"ed", "say \"hi\"", file}},
        {"  ed   \"\"  %f ", {"ed", "", file}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(desktopExecArguments(QString::fromLatin1(c.exec), file), c.arguments) << c.exec;
    }
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
  public:
    // Each saved name goes back to its old value, or is unset if it had none.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                qputenv(name, *value);
            } else {
                qunsetenv(name);
            }
        }
    }
    void set(const char* name, const std::string& value) {
        // Whether the variable was set is recorded separately, so an unset variable is not
        // restored as an empty one.
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name)
                                      ? std::optional<QByteArray>(qgetenv(name))
                                      : std::nullopt);
        qputenv(name, QByteArray::fromStdString(value));
    }

  private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// What the scratch desktop offers.
struct Desktop {
    bool opener = true;           // xdg-open on the PATH
    const char* registered = "";  // the Exec of the handler for plain text; "" for none
    bool inTerminal = false;      // the handler runs in a terminal
};

class RecordingStarter final : public ProcessStarter {
  public:
    // Records the request and reports success without starting anything.
    bool startDetached(const ProcessRequest& request) override {
        requests.push_back(request);
        return true;
    }
    std::vector<ProcessRequest> requests;
};

class EditorLauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // PATH holds only the scratch bin, and both XDG data variables point at the scratch share,
        // so only the scripts and the test entry are found.
        environment.set("PATH", bin().string());
        environment.set("XDG_DATA_HOME", (desktop.root() / "share").string());
        environment.set("XDG_DATA_DIRS", (desktop.root() / "share").string());
    }

    std::filesystem::path bin() const { return desktop.root() / "bin"; }

    void script(const std::string& name, const std::string& body) const {
        desktop.write("bin/" + name, "#!/bin/sh\n" + body);
        // owner_all makes the script executable for the test's user.
        std::filesystem::permissions(bin() / name, std::filesystem::perms::owner_all);
    }

    // The opener script only exits. The xdg-mime script prints nothing when no handler is
    // registered, otherwise the test entry's name. The entry's second Exec, under [Desktop Action
    // new], is one the launcher must not take.
    void set(const Desktop& d) const {
        if (d.opener) script("xdg-open", "exit 0\n");
        if (*d.registered == '\0') {
            script("xdg-mime", "exit 0\n");
            return;
        }
        script("xdg-mime", "echo test-editor.desktop\n");
        desktop.write("share/applications/test-editor.desktop",
                      std::string("[Desktop Entry]\nType=Application\nName=Test Editor\nExec=") +
                          d.registered + "\nTerminal=" + (d.inTerminal ? "true" : "false") +
                          "\n[Desktop Action new]\nExec=wrong %f\n");
    }

    // The editor script: writes each argument it was given on a line of its own.
    std::string editorScript() const {
        // The editor script writes each argument it receives to ran.txt; the function returns the
        // script's full path.
        script("test-editor", "for a in \"$@\"; do echo \"$a\"; done > \"" +
                                  (desktop.root() / "ran.txt").string() + "\"\n");
        return (bin() / "test-editor").string();
    }

    std::string viewCommand(const char* relative) const {
        // A Windows-style notepad command line with a backslash path, which the launcher has to
        // map onto the install.
        return "notepad " + install.dir().text() + relative;
    }
    std::string onDisk(const char* relative) const { return (install.root() / relative).string(); }

    bool waitForRun() const {
        QDeadlineTimer deadline(10000);
        // The editor runs detached, so ran.txt is polled every 20 ms, for up to 10 s, until it
        // holds a line end.
        while (desktop.read("ran.txt").find('\n') == std::string::npos) {
            if (deadline.hasExpired()) return false;
            QThread::msleep(20);
        }
        return true;
    }

    TempInstall install;
    TempInstall desktop;
    // Declared last, so it is destroyed first: the environment is restored before the scratch
    // directories go.
    ScopedEnvironment environment;
};

TEST_F(EditorLauncherTest, AMissingLogIsOpenedInTheRegisteredEditorAllTheSame) {
    const std::string editor = editorScript();
    set({true, (editor + " --new %U").c_str()});
    QtLauncher launcher(install.dir());
    const LaunchResult result =
        launcher.start(viewCommand("\\logs\\admin.txt"), WindowStyle::MaximizedWithFocus);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.commandTried, editor + " --new " + onDisk("logs/admin.txt"));
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(desktop.read("ran.txt"), "--new\n" + onDisk("logs/admin.txt") + "\n");
    // The editor is started even though the log does not exist, and the launcher does not create
    // it.
    EXPECT_FALSE(install.exists("logs/admin.txt"));
}

TEST_F(EditorLauncherTest, WithoutAnEditorTheFileGoesToTheViewerAndTheTriedCommandIsNamed) {
    install.write("readme.txt", "Read me\r\n");
    const struct {
        const char* what;
        Desktop desktop;
        const char* file;
        bool openerFound;
    } cases[] = {
        {"no opener", {false, "ed %f"}, "readme.txt", false},
        {"nothing registered for text", {true, ""}, "readme.txt", true},
        {"a terminal editor and a missing file", {true, "vi %f", true}, "logs/errorlog.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // bin is cleared so no script from the previous case remains; without an opener, set()
        // writes no xdg-open.
        std::filesystem::remove_all(bin());
        set(c.desktop);
        // A command that was not found is named bare; one found on PATH is named by its full path.
        const std::string opener = c.openerFound ? (bin() / "xdg-open").string() : "xdg-open";
        const std::string tried = opener + " " + onDisk(c.file);
        std::string relative = std::string("\\") + c.file;
        // The relative path is given with backslashes, as the Windows-style command line uses.
        std::replace(relative.begin(), relative.end(), '/', '\\');

        QtLauncher launcher(install.dir());
        LaunchResult result =
            launcher.start(viewCommand(relative.c_str()), WindowStyle::MaximizedWithFocus);
        // With no fallback viewer set, the start fails and reports the command it tried.
        EXPECT_FALSE(result.started);
        EXPECT_EQ(result.commandTried, tried);

        std::vector<FileToView> viewed;
        // Once a viewer is set, the same command succeeds by handing the file to it exactly once.
        launcher.setFallbackViewer([&](const FileToView& file) { viewed.push_back(file); });
        result = launcher.start(viewCommand(relative.c_str()), WindowStyle::MaximizedWithFocus);
        EXPECT_TRUE(result.started);
        ASSERT_EQ(viewed.size(), 1u);
        EXPECT_EQ(viewed[0].file, install.root() / c.file);
        EXPECT_EQ(viewed[0].title, QString::fromStdString(onDisk(c.file)));
        EXPECT_EQ(viewed[0].commandTried, QString::fromStdString(tried));
    }
}

TEST_F(EditorLauncherTest, TheWindowStyleIsHandedOnWithEachProgram) {
    set({true, "ed %f"});
    // A shell script marked executable, so the launcher can start it directly.
    install.write("secure.exe", "#!/bin/sh\n");
    std::filesystem::permissions(install.root() / "secure.exe", std::filesystem::perms::owner_all);
    RecordingStarter starter;
    // The recording starter takes every request, so nothing actually runs.
    QtLauncher launcher(install.dir(), starter);
    const struct {
        std::string commandLine;
        WindowStyle style;
        QString program;
    } cases[] = {
        {viewCommand("\\logs\\locker.txt"), WindowStyle::MaximizedWithFocus, "ed"},
        {install.dir().text() + "\\secure.exe", WindowStyle::NormalWithFocus,
         QString::fromStdString(onDisk("secure.exe"))},
    };
    for (const auto& c : cases) {
        // Cleared so each case is checked against its own single request.
        starter.requests.clear();
        EXPECT_TRUE(launcher.start(c.commandLine, c.style).started) << c.commandLine;
        ASSERT_EQ(starter.requests.size(), 1u) << c.commandLine;
        EXPECT_EQ(starter.requests[0].program, c.program);
        EXPECT_EQ(starter.requests[0].style, c.style) << c.commandLine;
    }
}

}  // namespace
}  // namespace dw
