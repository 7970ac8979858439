/*
 * Writes and counts the three event logs. Each log kind maps to an install file and its path under
 * the installation directory. Every write goes through writeLog, which first makes sure the logs
 * directory exists. Appends use an opened writer that must commit, while clearing and replacing
 * write the whole file at once. Each append reads the clock once, so lines written in one call
 * carry the same stamp.
 */
#include "logs/eventlogs.h"

#include <array>
#include <cstdio>

#include "logs/messages.h"
#include "platform/installation.h"
#include "platform/textfile.h"
#include "platform/wholefile.h"

namespace dw {

InstallFile installFile(LogFile log) {
    switch (log) {
        case LogFile::Admin:
            return InstallFile::AdminLog;
        case LogFile::Locker:
            return InstallFile::LockerLog;
        case LogFile::Error:
            return InstallFile::ErrorLog;
    }
    // Reached only for a value outside the three enumerators, which then falls back to the admin
    // log.
    return InstallFile::AdminLog;
}

std::string_view relativePath(LogFile log) {
    return openedPath(installFile(log));
}

std::string FormatLogLine(const LocalDateTime& when, std::string_view message) {
    char stamp[64];
    // Month, day, year, then the time: month 1, day 2, year 3, 4:05:06 gives "01-02-0003
    // 04:05:06", and the message follows with no blank added, so a message brings its own leading
    // blanks.
    const int length =
        std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d   %02d:%02d:%02d", when.month, when.day,
                      when.year, when.hour, when.minute, when.second);
    // A negative snprintf result gives an empty stamp instead of a negative length.
    std::string line(stamp, static_cast<std::size_t>(length > 0 ? length : 0));
    line += message;
    line += kLineEnd;
    return line;
}

bool EventLogs::AppendLogLine(LogFile log, std::string_view message) {
    return AppendLogLines(log, {message});
}

bool EventLogs::AppendLogLines(LogFile log, std::initializer_list<std::string_view> messages) {
    const LocalDateTime now = clock_.now();
    std::string content;
    for (std::string_view message : messages) content += FormatLogLine(now, message);
    return writeLog(log, WriteMode::Append, content);
}

bool EventLogs::AppendLogLines(LogFile log, const std::vector<std::string>& messages) {
    // An empty vector writes nothing and reports success; the initializer_list overload has no
    // such check and still calls writeLog.
    if (messages.empty()) return true;
    const LocalDateTime now = clock_.now();
    std::string content;
    for (const std::string& message : messages) content += FormatLogLine(now, message);
    return writeLog(log, WriteMode::Append, content);
}

bool EventLogs::clear(LogFile log) {
    return replaceContent(log, clearedLine());
}

std::string EventLogs::clearedLine() const {
    return FormatLogLine(clock_.now(), logmsg::kLogCleared);
}

bool EventLogs::replaceContent(LogFile log, std::string_view content) {
    return writeLog(log, WriteMode::Truncate, content);
}

bool EventLogs::makeDirectory() {
    // The directory is taken from the admin log's path, so all three logs are assumed to share it.
    const Path directory = dir_.resolve(relativePath(LogFile::Admin)).parent_path();
    // A missing logs folder is made again, but only inside a real installation.
    return files_.exists(directory) ||
           (isInstallation(files_, dir_) && files_.createDirectories(directory));
}

long long EventLogs::countEvents(LogFile log) const {
    const std::optional<long long> lines =
        countNonEmptyLines(files_, dir_.resolve(relativePath(log)));
    return lines ? *lines - 1 : -1;
}

bool EventLogs::writeLog(LogFile log, WriteMode mode, std::string_view content) {
    const Path path = dir_.resolve(relativePath(log));
    // When the directory cannot be made, the log file is not touched at all.
    if (!makeDirectory()) return false;
    if (mode == WriteMode::Truncate) return writeWholeFile(files_, path, content);
    // A write that fails is never committed: an appended log is then cut back to its old end.
    auto out = files_.openWrite(path, mode);
    // Appending needs the open, the write and the commit each to succeed; truncation is a single
    // writeWholeFile call instead.
    return out && out->write(content) && out->commit();
}

}  // namespace dw
