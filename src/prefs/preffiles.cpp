#include "prefs/preffiles.h"

#include "platform/textfile.h"

namespace dw {

std::string_view relativePath(PrefFile file) {
    switch (file) {
        case PrefFile::AskForPassword:
            return "\\data\\prog.ini";
        case PrefFile::LockerEnabled:
            return "\\data\\boot.ini";
        case PrefFile::Welcome:
            return "\\data\\welcome.ini";
        case PrefFile::ConfirmDelete:
            return "\\data\\delete.ini";
    }
    return "\\data\\prog.ini";
}

std::string printedInteger(int value) {
    // A printed number takes a blank in the sign position and a blank after it.
    std::string text = value < 0 ? std::string() : std::string(" ");
    text += std::to_string(value);
    text += ' ';
    text += kLineEnd;
    return text;
}

std::optional<std::string> Preferences::readFirstField(PrefFile file) const {
    auto in = files_.openRead(dir_.resolve(relativePath(file)));
    if (!in) return std::nullopt;
    FieldReader reader(*in);
    std::string field;
    if (!reader.next(field) || in->bad()) return std::nullopt;
    return field;
}

std::optional<std::string> Preferences::readFirstLine(PrefFile file) const {
    auto in = files_.openRead(dir_.resolve(relativePath(file)));
    if (!in) return std::nullopt;
    LineReader reader(*in);
    std::string line;
    if (!reader.next(line) || in->bad()) return std::nullopt;
    return line;
}

bool Preferences::writeFlag(PrefFile file, int value) {
    const std::string content = printedInteger(value);
    return writeContent(file, content);
}

bool Preferences::writeLine(PrefFile file, std::string_view line) {
    std::string content(line);
    content += kLineEnd;
    return writeContent(file, content);
}

bool Preferences::writeContent(PrefFile file, std::string_view content) {
    auto out = files_.openWrite(dir_.resolve(relativePath(file)), WriteMode::Truncate);
    if (!out) return false;
    const bool written = out->write(content);
    return out->commit() && written;
}

}  // namespace dw
