/*
 * Picks the program that will edit a text file. On Windows that is Notepad, given the native path.
 * Elsewhere it asks xdg-mime for the plain-text handler, reads that desktop entry's Exec value
 * from the applications directories, and turns it into a program and arguments with the file put
 * in. When the entry gives nothing, it falls back to xdg-open, but only for a file that exists; it
 * returns no request when xdg-open is absent or no handler is registered. Each result carries the
 * command that was or would be tried, for messages.
 */
#include "ui/platform/qteditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace dw {
namespace {

#ifndef Q_OS_WIN

// Bounds the wait for xdg-mime, so that a query that hangs cannot hold the caller for longer than
// three seconds.
constexpr int kQueryTimeoutMs = 3000;

// The desktop entry that handles plain text, such as "org.gnome.gedit.desktop"; empty when
// none is registered or it cannot be asked.
QString plainTextHandler() {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return {};
    QProcess query;
    query.start(xdgMime,
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // On timeout the process is killed and reaped before the QProcess goes out of scope, and the
    // handler counts as unknown.
    if (!query.waitForFinished(kQueryTimeoutMs)) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    const QString answer = QString::fromLocal8Bit(query.readAllStandardOutput());
    // Only the first line of the output counts: "a.desktop\nb.desktop\n" yields "a.desktop", and
    // empty output yields empty.
    return answer.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// A desktop entry value with its escapes (\s, \n, \t, \r, \\) turned back into characters.
QString unescapedValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that is the last character is kept as it is, so the loop never reads past
        // the end.
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        // Consumes the escape's code character, so "a\sb" becomes "a b", while an escaped quote
        // keeps both characters for desktopExecArguments to unquote.
        const QChar code = value[++i];
        if (code == QLatin1Char('s')) {
            out += QLatin1Char(' ');
        } else if (code == QLatin1Char('n')) {
            out += QLatin1Char('\n');
        } else if (code == QLatin1Char('t')) {
            out += QLatin1Char('\t');
        } else if (code == QLatin1Char('r')) {
            out += QLatin1Char('\r');
        } else {
            out += QLatin1Char('\\');  // the quoting rules of Exec take the rest
            out += code;
        }
    }
    return out;
}

// The Exec value of the entry `id`; empty when it cannot be found, or when the program runs
// in a terminal, which only the desktop's own opener knows how to provide.
QString execOfEntry(const QString& id) {
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    QFile entry(path);
    // A missing entry and an unreadable file both give empty, which desktopExecArguments turns
    // into no arguments at all.
    if (path.isEmpty() || !entry.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QString exec;
    bool inMainGroup = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        // Every group header switches the group, so an Exec under any other group, such as an
        // action's, is ignored.
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        } else if (inMainGroup && line.startsWith(QLatin1String("Exec="))) {
            // A later Exec in the main group overwrites an earlier one; mid(5) drops the "Exec="
            // prefix.
            exec = unescapedValue(line.mid(5));
        } else if (inMainGroup && line == QLatin1String("Terminal=true")) {
            return {};
        }
    }
    return exec;
}

#endif

}  // namespace

// Splits on blanks and tabs outside double quotes, and haveArgument lets a quoted "" become an
// empty argument while runs of blanks give none. For example, "ed -x %F --y" with file "/t/a"
// gives ed, -x, /t/a, --y. "ed %u %f" gives ed, /t/a, because the second code adds nothing.
QStringList desktopExecArguments(const QString& exec, const QString& file) {
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    bool haveArgument = false;
    bool fileUsed = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            // Inside quotes a backslash takes the next character literally; a backslash that is
            // the last character is kept.
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            haveArgument = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (haveArgument) arguments << current;
            current.clear();
            haveArgument = false;
        } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            const QChar code = exec[++i];
            if (code == QLatin1Char('%')) {
                current += code;
                haveArgument = true;
            } else if (QStringLiteral("fFuU").contains(code) && !fileUsed) {
                current += file;
                haveArgument = true;
                fileUsed = true;
            }
        } else {
            current += c;
            haveArgument = true;
        }
    }
    if (haveArgument) arguments << current;
    // Without a file code the file goes last, but never after an empty Exec: an empty list tells
    // textEditorFor that the entry gave no command.
    if (!fileUsed && !arguments.isEmpty()) arguments << file;
    return arguments;
}

EditorChoice textEditorFor(const QString& file, WindowStyle style) {
#ifdef Q_OS_WIN
    const ProcessRequest notepad{
        QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(file)}, {}, style};
    return {notepad, commandText(notepad)};
#else
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    const ProcessRequest opener{
        xdgOpen.isEmpty() ? QStringLiteral("xdg-open") : xdgOpen, {file}, {}, style};
    // Even the empty choice names the xdg-open command, so that a failure message can show what
    // would have run.
    const EditorChoice none{std::nullopt, commandText(opener)};
    if (xdgOpen.isEmpty()) return none;
    const QString handler = plainTextHandler();
    if (handler.isEmpty()) return none;
    QStringList direct = desktopExecArguments(execOfEntry(handler), file);
    if (!direct.isEmpty()) {
        // The first word is the program; the rest, with the file in place, are its arguments.
        const QString program = direct.takeFirst();
        const ProcessRequest editor{program, direct, {}, style};
        return {editor, commandText(editor)};
    }
    // The opener can only open what exists.
    if (!QFileInfo::exists(file)) return none;
    return {opener, commandText(opener)};
#endif
}

}  // namespace dw
