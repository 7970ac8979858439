/*
 * Implements the start-up checks: reading the command-line switch, deciding from prog.ini lines
 * whether to ask for the administrator password, building the message texts, and StartupFiles'
 * reads and re-creations of dir.ini, prog.ini and delete.ini. The line-based readAskForPassword
 * holds the decision; the stream overload and StartupFiles::readAskForPassword only gather lines
 * and pass them to it. StartupFiles reaches dir.ini through the FileSystem and the two data files
 * through a Preferences built on the same directory. Each re-creation turns a failed write into a
 * Create failure naming its file.
 */
#include "core/startupsequence.h"

#include "platform/text1252.h"
#include "platform/textfile.h"
#include "platform/wholefile.h"

namespace dw {

StartSwitch parseStartSwitch(std::string_view argumentText) {
    // Upper-casing first lets "/s" and "/n" count too; the whole text must match, so "/S " with a
    // trailing blank is no switch.
    const std::string upper = upper1252(argumentText);
    if (upper == "/S") return StartSwitch::StartSecurity;
    if (upper == "/N") return StartSwitch::StartSecurityAndEnd;
    return StartSwitch::None;
}

AskForPassword readAskForPassword(const std::vector<std::string>& progIniLines) {
    for (const std::string& line : progIniLines) {
        // Lines whose value is neither 1 nor 0 (2 or 0.5, say) are passed over: for the lines "2",
        // " 0 ", "1" the answer is No, from the second line.
        const double value = numericValue(line);
        if (value == 1.0) return AskForPassword::Yes;
        if (value == 0.0) return AskForPassword::No;
    }
    return AskForPassword::Undecided;
}

AskForPassword readAskForPassword(std::istream& progIni) {
    LineReader reader(progIni);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(line)) lines.push_back(line);
    return readAskForPassword(lines);
}

std::string securityProgramCommand(const InstallDir& dir) {
    // The directory text and the program's opened path are joined as they stand; no separator is
    // added here.
    return dir.text() + std::string(openedPath(InstallFile::SecurityProgram));
}

std::string missingDirIniText(const InstallDir& dir) {
    return "You are missing " + dir.display(messagePath(InstallFile::DirIni)) +
           ".  This file will be replaced, and then the program will exit.";
}

std::string missingProgIniText(const InstallDir& dir) {
    return "A required file, " + dir.display(messagePath(InstallFile::AskForPassword)) +
           ", is missing.  Click OK to create a new file and exit the program.";
}

std::string missingDeleteIniText(const InstallDir& dir) {
    return "A required file, " + dir.display(messagePath(InstallFile::ConfirmDelete)) +
           ", is missing.  Click OK to create a new file and try to continue.";
}

namespace {

Status createdOrNot(bool written, InstallFile file) {
    return written ? Status::success() : Status::failure(file, FileOperation::Create);
}

}  // namespace

bool StartupFiles::dirIniOpens() const {
    // The opened handle is only tested and then dropped at once.
    return files_.openRead(dir_.resolve(openedPath(InstallFile::DirIni))) != nullptr;
}

Status StartupFiles::recreateDirIni() {
    // The file is replaced whole by the directory text and one line end; a false from
    // writeWholeFile becomes a Create failure.
    const bool written = writeWholeFile(files_, dir_.resolve(openedPath(InstallFile::DirIni)),
                                        dir_.text() + std::string(kLineEnd));
    return createdOrNot(written, InstallFile::DirIni);
}

std::optional<AskForPassword> StartupFiles::readAskForPassword() const {
    const auto lines = prefs_.readLines(PrefFile::AskForPassword);
    // An unopenable prog.ini gives nullopt, which keeps it apart from a file where no line decides
    // (Undecided).
    if (!lines) return std::nullopt;
    return dw::readAskForPassword(*lines);
}

Status StartupFiles::recreateProgIni() {
    return createdOrNot(prefs_.writeFlag(PrefFile::AskForPassword, 1), InstallFile::AskForPassword);
}

std::optional<std::string> StartupFiles::readConfirmOnDelete() const {
    return prefs_.readFirstField(PrefFile::ConfirmDelete, EmptyFile::GivesEmptyText);
}

Status StartupFiles::recreateDeleteIni() {
    return createdOrNot(prefs_.writeFlag(PrefFile::ConfirmDelete, 1), InstallFile::ConfirmDelete);
}

}  // namespace dw
