/*
 * Turns a ProcessRequest into a detached QProcess, and into the command text that messages show.
 * On Windows the requested window style reaches the new program through its startup information;
 * elsewhere the style is not used.
 */
#include "ui/platform/qtprocess.h"

#include <QDir>
#include <QProcess>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace dw {

QString commandText(const ProcessRequest& request) {
    QStringList parts{QDir::toNativeSeparators(request.program)};
    for (const QString& argument : request.arguments) parts << QDir::toNativeSeparators(argument);
    return parts.join(QLatin1Char(' '));
}

bool DetachedProcesses::startDetached(const ProcessRequest& request) {
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (!request.workingDirectory.isEmpty()) process.setWorkingDirectory(request.workingDirectory);
#ifdef Q_OS_WIN
    const WORD show =
        request.style == WindowStyle::MaximizedWithFocus ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // The modifier runs just before the process is created, so the show flag governs the program's
    // first window.
    process.setCreateProcessArgumentsModifier([show](QProcess::CreateProcessArguments* arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = show;
    });
#endif
    return process.startDetached();
}

}  // namespace dw
