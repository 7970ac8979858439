// Doorwarden Administration: the splash window runs the start-up checks, then the main window
// takes over until the program ends.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "app/programwindows.h"
#include "platform/qtext1252.h"
#include "platform/qtplatform.h"
#include "platform/session.h"
#include "platform/singleinstance.h"
#include "ui/viewer/textviewer.h"

namespace {

constexpr std::string_view kDataDirectory = "\\data";
constexpr std::string_view kDataDirectoryShown = "\\DATA";

// The installation directory is the directory of the program file.
dw::InstallDir installDirOfProgram() {
    const QString path = QCoreApplication::applicationDirPath();
    return dw::InstallDir(std::filesystem::path(QFile::encodeName(path).toStdString()),
                          dw::toCp1252Lossy(QDir::toNativeSeparators(path)));
}

// Everything after the program name, as one text: the switches are compared with it whole.
std::string argumentText() {
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    return dw::toCp1252Lossy(arguments.join(QLatin1Char(' ')));
}

}  // namespace

int main(int argc, char** argv) {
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
        messages.warn(
            dw::fromCp1252(dw::cannotLockText(session.installDir.display(kDataDirectoryShown))));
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
