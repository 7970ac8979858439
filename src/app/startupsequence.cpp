/*
 * Turns the start-up text and files into decisions: the start switch, the ask-for-password setting
 * and the confirm-on-delete value. It also builds the start-up warning texts. StartupFiles reads
 * through the FileSystem it was given and re-creates each file by truncating it and writing it
 * whole.
 */
#include "app/startupsequence.h"

#include "platform/text1252.h"
#include "platform/textfile.h"
#include "prefs/preffiles.h"

namespace dw {

// The whole argument text is compared after upper-casing. So "/s" matches, but "/S /N" or "/S
// extra" gives None.
StartSwitch parseStartSwitch(std::string_view argumentText) {
    const std::string upper = upper1252(argumentText);
    if (upper == "/S") return StartSwitch::StartSecurity;
    if (upper == "/N") return StartSwitch::StartSecurityAndEnd;
    return StartSwitch::None;
}

// The first line whose numeric value is exactly 1 or 0 decides. Example: lines valued 2 then 0
// give No. A stream with neither value gives Undecided.
AskForPassword readAskForPassword(std::istream& progIni) {
    LineReader lines(progIni);
    std::string line;
    while (lines.next(line)) {
        const double value = numericValue(line);
        if (value == 1.0) return AskForPassword::Yes;
        if (value == 0.0) return AskForPassword::No;
    }
    return AskForPassword::Undecided;
}

std::string securityProgramCommand(const InstallDir& dir) {
    // This is plain concatenation; no separator is added here.
    return dir.text() + std::string(startupfile::kSecurityProgram);
}

std::string missingDirIniText(const InstallDir& dir) {
    return "You are missing " + dir.display(startupfile::kDirIniShown) +
           ".  This file will be replaced, and then the program will exit.";
}

std::string missingProgIniText(const InstallDir& dir) {
    return "A required file, " + dir.display(startupfile::kProgIniShown) +
           ", is missing.  Click OK to create a new file and exit the program.";
}

std::string missingDeleteIniText(const InstallDir& dir) {
    return "A required file, " + dir.display(startupfile::kDeleteIniShown) +
           ", is missing.  Click OK to create a new file and try to continue.";
}

std::string cannotCreateText(const InstallDir& dir, std::string_view relative) {
    return "The file " + dir.display(relative) +
           " cannot be created.  Check that the disk is not full or write-protected.  The "
           "program will exit.";
}

bool StartupFiles::dirIniOpens() const {
    // Only whether the file opens for reading counts; its content is not examined.
    return files_.openRead(dir_.resolve(startupfile::kDirIni)) != nullptr;
}

bool StartupFiles::recreateDirIni() {
    // The re-created file holds the installation directory text followed by one line end.
    return writeWhole(startupfile::kDirIni, dir_.text() + std::string(kLineEnd));
}

std::optional<AskForPassword> StartupFiles::readAskForPassword() const {
    const auto in = files_.openRead(dir_.resolve(startupfile::kProgIni));
    if (!in) return std::nullopt;
    return dw::readAskForPassword(*in);
}

bool StartupFiles::recreateProgIni() {
    return writeWhole(startupfile::kProgIni, printedInteger(1));
}

std::optional<std::string> StartupFiles::readConfirmOnDelete() const {
    const auto in = files_.openRead(dir_.resolve(startupfile::kDeleteIni));
    if (!in) return std::nullopt;
    FieldReader fields(*in);
    std::string first;
    // A file with no first field gives an empty text rather than nullopt, so only a file that will
    // not open counts as missing.
    if (!fields.next(first)) first.clear();
    return first;
}

bool StartupFiles::recreateDeleteIni() {
    return writeWhole(startupfile::kDeleteIni, printedInteger(1));
}

bool StartupFiles::writeWhole(std::string_view relative, std::string_view content) {
    const auto out = files_.openWrite(dir_.resolve(relative), WriteMode::Truncate);
    // Each step runs only after the one before succeeds. A failed open, write or commit gives
    // false.
    return out && out->write(content) && out->commit();
}

}  // namespace dw
