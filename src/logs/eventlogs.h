#pragma once
// The three event logs under \logs: one dated line per event, oldest first.

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/installdir.h"
#include "platform/installfiles.h"

namespace dw {

enum class LogFile {
    Admin,   // \logs\admin.txt
    Locker,  // \logs\locker.txt, the login events of the companion locker
    Error,   // \logs\errorlog.txt
};

InstallFile installFile(LogFile log);
std::string_view relativePath(LogFile log);

// "MM-DD-YYYY", three blanks, "HH:MM:SS", the message, CR LF.
std::string FormatLogLine(const LocalDateTime& when, std::string_view message);

class EventLogs {
  public:
    EventLogs(FileSystem& files, const InstallDir& dir, const Clock& clock)
        : files_(files), dir_(dir), clock_(clock) {}

    // Appends one log line stamped now; creates the file, and the logs directory (only in a
    // directory that is an installation: dir.ini and data), when missing. False when the line could
    // not be written.
    bool AppendLogLine(LogFile log, std::string_view message);
    // Several lines in one opening, all stamped with the same moment.
    bool AppendLogLines(LogFile log, std::initializer_list<std::string_view> messages);
    bool AppendLogLines(LogFile log, const std::vector<std::string>& messages);
    // Replaces the log's content by the single "   - Log cleared" line, in one atomic step.
    // Clearing all three logs is one change of several files: ClearAllLogs (userdb/clearlogs.h).
    bool clear(LogFile log);
    // The line a clearing writes, stamped now.
    std::string clearedLine() const;
    // Replaces the log's whole content in one atomic step, as a clearing does; the logs
    // directory is made as for an append.
    bool replaceContent(LogFile log, std::string_view content);
    // Makes the logs directory when it is missing, only in a directory that is an installation.
    // False when it is missing still.
    bool makeDirectory();
    // Non-empty lines minus one (each log begins with a line that is not an event); -1 for an
    // empty or missing log.
    long long countEvents(LogFile log) const;

  private:
    bool writeLog(LogFile log, WriteMode mode, std::string_view content);

    FileSystem& files_;
    const InstallDir& dir_;
    const Clock& clock_;
};

}  // namespace dw
