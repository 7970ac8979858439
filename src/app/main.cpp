// Doorwarden Administration: the splash window runs the start-up checks, then the main window
// takes over until the program ends.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <string_view>

#include "app/programwindows.h"
#include "platform/session.h"
#include "platform/singleinstance.h"
#include "status/failuretext.h"
#include "ui/platform/qtext1252.h"
#include "ui/platform/qtplatform.h"
#include "ui/viewer/textviewer.h"
#include "version.h"

namespace {

constexpr std::string_view kDataDirectory = "\\data";
constexpr std::string_view kDataDirectoryShown = "\\DATA";

// The installation directory is the directory of the program file.
dw::InstallDir installDirOfProgram() {
    const QString path = QCoreApplication::applicationDirPath();
    return dw::InstallDir(QDir(path).filesystemPath(),
                          dw::toCp1252Lossy(QDir::toNativeSeparators(path)));
}

// Everything after the program name, as one text: the switches are compared with it whole.
std::string argumentText() {
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    return dw::toCp1252Lossy(arguments.join(QLatin1Char(' ')));
}

constexpr const char* kHelpText =
    "Usage: doorwarden-admin [/S | /N]\n"
    "Maintains the users, preferences, event logs and backups of the Doorwarden installation in\n"
    "the directory that holds this program, in a window.\n"
    "\n"
    "  /S         start the companion security program secure.exe from the installation\n"
    "             directory instead of the window\n"
    "  /N         start secure.exe and end\n"
    "  --help     print this text and end\n"
    "  --version  print the version and end\n"
    "\n"
    "The switches may be given in either case. The command-line companion, doorwarden, does\n"
    "the same work from scripts.\n";

// --help and --version are answered before any window system is needed, so they work
// without a display too.
bool answeredInformationSwitch(int argc, char** argv) {
    if (argc != 2) return false;
    const std::string_view argument = argv[1];
    if (argument == "--version") {
        std::printf("doorwarden-admin %s\n", dw::kVersion);
    } else if (argument == "--help") {
        std::fputs(kHelpText, stdout);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A failed write (a full disk, a closed pipe) is an error, as in any command-line tool.
    if (answeredInformationSwitch(argc, argv)) return std::fflush(stdout) == 0 ? 0 : 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Doorwarden Administration"));

    dw::Session session(installDirOfProgram());
    dw::QtMessageBoxes messages;
    dw::QtLauncher launcher(session.installDir);
    dw::QtClipboard clipboard;
    dw::SystemClock clock;
    dw::QtProgramEnd programEnd;
    // Held for the whole run. A copy that finds it taken says so in the splash's own check; a
    // lock that cannot be taken at all would leave the files unguarded, so the program ends.
    dw::DirectoryLockSingleInstance singleInstance(session.installDir.resolve(kDataDirectory),
                                                   session.installDir.root());
    if (singleInstance.state() == dw::DirectoryLockSingleInstance::State::Unavailable) {
        messages.warn(dw::fromCp1252(dw::failureText(
            dw::PlaceFailure::CannotLock, session.installDir.display(kDataDirectoryShown),
            dw::Consequence::ProgramEnds)));
        return 1;
    }
    dw::RealFileSystem files;
    // A log or the documentation is shown by the program itself when no editor starts.
    launcher.setFallbackViewer(
        [&files](const dw::FileToView& file) { dw::showTextViewer(files, file); });
    dw::Platform platform{messages, launcher, clipboard, clock, programEnd, singleInstance, files};

    dw::ProgramWindows windows(platform, session);
    windows.start(argumentText());
    if (programEnd.ended()) return 0;
    const int exitCode = QApplication::exec();
    return programEnd.ended() ? 0 : exitCode;
}
