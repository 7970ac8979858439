#pragma once
// The checks the program makes before its first window appears, and the files it repairs on
// the way: the command-line switches, dir.ini, data\prog.ini (whether to ask for the
// administrator password) and data\delete.ini (whether to confirm deletions). Plain bytes, no
// windows: the splash window runs these steps in order and shows the messages.

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"
#include "platform/installdir.h"
#include "prefs/preffiles.h"
#include "status/status.h"

namespace dw {

// The command line: the whole argument text, upper-cased, is either exactly "/S" or exactly
// "/N"; anything else (blanks included) is no switch.
enum class StartSwitch {
    None,
    StartSecurity,        // "/S"
    StartSecurityAndEnd,  // "/N"
};
StartSwitch parseStartSwitch(std::string_view argumentText);

// Read line by line from prog.ini: the first line whose numeric value is exactly 1 or exactly 0
// decides; lines with other values are passed over. A file where no line decides leaves the
// question undecided, which the program treats as no.
enum class AskForPassword { Undecided, Yes, No };
AskForPassword readAskForPassword(std::istream& progIni);
AskForPassword readAskForPassword(const std::vector<std::string>& progIniLines);

// The command line that starts the companion security program.
std::string securityProgramCommand(const InstallDir& dir);

// Message texts, Windows-1252, with the installation directory as the user knows it.
inline constexpr std::string_view kOneCopyOnlyText = "You can only have one copy open at a time.";
inline constexpr std::string_view kMissingDirIniTitle = "Error:  DIR.INI";
std::string missingDirIniText(const InstallDir& dir);
std::string missingProgIniText(const InstallDir& dir);
std::string missingDeleteIniText(const InstallDir& dir);

// The files the start-up checks and repairs.
class StartupFiles {
  public:
    StartupFiles(FileSystem& files, const InstallDir& dir)
        : files_(files), dir_(dir), prefs_(files, dir) {}

    // Only whether dir.ini can be opened counts; its content is never read.
    bool dirIniOpens() const;
    // dir.ini holding the installation directory and CR LF. Each re-creation below fails with
    // a Create status naming its file.
    Status recreateDirIni();

    // nullopt when prog.ini cannot be opened.
    std::optional<AskForPassword> readAskForPassword() const;
    // prog.ini holding 1 (" 1 " CR LF): the next start asks for the password.
    Status recreateProgIni();

    // The first field of delete.ini; nullopt when it cannot be opened, "" when it holds
    // nothing.
    std::optional<std::string> readConfirmOnDelete() const;
    // delete.ini holding 1 (" 1 " CR LF): deletions are confirmed.
    Status recreateDeleteIni();

  private:
    FileSystem& files_;
    const InstallDir& dir_;
    Preferences prefs_;
};

}  // namespace dw
