/*
 * Gives each preference file its installation file and its path under the installation directory,
 * and reads or writes its text through the FileSystem. Every reader opens the file with
 * files_.openRead and hands the stream to a field reader or a line reader; a stream that went bad
 * while reading counts as unreadable. Every writer builds the file's full text, ending in
 * kLineEnd, and hands it to writeWholeFile, so each write replaces the whole file rather than
 * changing part of it.
 */
#include "prefs/preffiles.h"

#include "platform/textfile.h"
#include "platform/wholefile.h"

namespace dw {

InstallFile installFile(PrefFile file) {
    switch (file) {
        case PrefFile::AskForPassword:
            return InstallFile::AskForPassword;
        case PrefFile::LockerEnabled:
            return InstallFile::LockerEnabled;
        case PrefFile::Welcome:
            return InstallFile::Welcome;
        case PrefFile::ConfirmDelete:
            return InstallFile::ConfirmDelete;
    }
    // Reached only for a value outside the four named enumerators, such as one cast from an
    // integer; such a value is treated as AskForPassword.
    return InstallFile::AskForPassword;
}

std::string_view relativePath(PrefFile file) {
    return openedPath(installFile(file));
}

Path Preferences::pathOf(PrefFile file) const {
    return dir_.resolve(relativePath(file));
}

// Worked examples: 1 gives " 1 " and the line end, 0 gives " 0 " and the line end, and -3 gives
// "-3 " and the line end, with the minus sign taking the place of the leading blank.
std::string printedInteger(int value) {
    // A printed number takes a blank in the sign position and a blank after it.
    std::string text = value < 0 ? std::string() : std::string(" ");
    text += std::to_string(value);
    text += ' ';
    text += kLineEnd;
    return text;
}

std::optional<std::string> Preferences::readFirstField(PrefFile file, EmptyFile whenEmpty) const {
    auto in = files_.openRead(pathOf(file));
    if (!in) return std::nullopt;
    FieldReader reader(*in);
    std::string field;
    const bool gotField = reader.next(field);
    // The stream is checked with bad(), not fail(): reaching the end of an empty file sets only
    // the eof and fail bits, so an empty file still goes on to the whenEmpty rule below.
    if (in->bad()) return std::nullopt;
    if (!gotField) {
        if (whenEmpty == EmptyFile::LikeMissing) return std::nullopt;
        field.clear();
    }
    return field;
}

std::optional<std::string> Preferences::readFirstLine(PrefFile file) const {
    auto in = files_.openRead(pathOf(file));
    if (!in) return std::nullopt;
    LineReader reader(*in);
    std::string line;
    // Unlike readFirstField, this reader has no choice for an empty file: a file with no line
    // always gives nullopt.
    if (!reader.next(line) || in->bad()) return std::nullopt;
    return line;
}

std::optional<std::vector<std::string>> Preferences::readLines(PrefFile file) const {
    return readAllLines(files_, pathOf(file));
}

bool Preferences::writeFlag(PrefFile file, int value) {
    const std::string content = printedInteger(value);
    return writeContent(file, content);
}

bool Preferences::exists(PrefFile file) const {
    return files_.exists(pathOf(file));
}

bool Preferences::writeLine(PrefFile file, std::string_view line) {
    std::string content(line);
    content += kLineEnd;
    return writeContent(file, content);
}

bool Preferences::writeContent(PrefFile file, std::string_view content) {
    return writeWholeFile(files_, pathOf(file), content);
}

}  // namespace dw
