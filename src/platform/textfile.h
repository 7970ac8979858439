#pragma once
// Reading text files line by line and field by field, as every reader of the program does.
// A line ends at CR LF; a lone LF or CR also ends a line, and a last line without an end still
// counts. Every writer ends every line with CR LF.

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"

namespace dw {

inline constexpr std::string_view kLineEnd = "\r\n";

// The whole-line reader: every character between two line ends, blanks, commas and quotes
// included.
class LineReader {
  public:
    explicit LineReader(std::istream& in) : in_(in) {}
    // False at the end of the file.
    bool next(std::string& line);

  private:
    // Reads ahead a block at a time; the stream is not meant to be read past the reader.
    bool fill();

    std::istream& in_;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool skipLineFeed_ = false;  // the last line ended at a CR: a LF right after it belongs to it
};

// Calls `onLine` for each line of `file`, streaming. False when the file cannot be opened.
bool forEachLine(FileSystem& files, const Path& file,
                 const std::function<void(const std::string&)>& onLine);

// All lines of `file`; nullopt when it cannot be opened.
std::optional<std::vector<std::string>> readAllLines(FileSystem& files, const Path& file);

// The whole content of `file` as bytes; nullopt when it cannot be opened or read to its end.
std::optional<std::string> readWholeFile(FileSystem& files, const Path& file);
// The same, refusing a symbolic link at `file` (see FileSystem::openReadNoLink).
std::optional<std::string> readWholeFileNoLink(FileSystem& files, const Path& file);

// The non-empty lines of `content` as the line reader gives them, in file order. A non-empty
// line is a run of bytes holding neither CR nor LF, so no end rule is needed to find them.
std::vector<std::string_view> nonEmptyLines(std::string_view content);

// The first CR or LF from `at` on, or `end`.
const char* findLineEnd(const char* at, const char* end);

// Calls onLine with each non-empty line of `content`, in file order, without keeping them.
template <typename OnLine>
void forEachNonEmptyLine(std::string_view content, OnLine&& onLine) {
    const char* at = content.data();
    const char* const end = at + content.size();
    while (at != end) {
        if (*at == '\r' || *at == '\n') {
            ++at;
            continue;
        }
        const char* const lineEnd = findLineEnd(at, end);
        onLine(std::string_view(at, static_cast<std::size_t>(lineEnd - at)));
        at = lineEnd;
    }
}

// Calls onLines with the whole of `file`, a block at a time, each block ending with a line end
// (or at the end of the file), so that no line is split between two calls. A block is valid
// during its call only. False when the file cannot be opened or read to its end: the blocks
// given until then are not the whole file.
bool forEachBlockOfLines(FileSystem& files, const Path& file,
                         const std::function<void(std::string_view lines)>& onLines,
                         std::size_t blockSize = 64 * 1024);

inline constexpr std::size_t kCountBlock = 64 * 1024;

// The number of lines of `file` the line reader would give that are not empty, counted a
// block of `blockSize` bytes at a time without making any line; nullopt when the file cannot
// be opened.
std::optional<long long> countNonEmptyLines(FileSystem& files, const Path& file,
                                            std::size_t blockSize = kCountBlock);

// The comma-delimited field reader: leading blanks skipped; a field ends at a comma or the end
// of the line; surrounding double quotes removed; a field that reads as a number ends at a
// blank, a comma or the end of the line and is given as that number's text ("1" for " 1 " or
// "1.0"). An empty line gives one empty field; a comma at the end of a line promises one more
// (empty) field.
class FieldReader {
  public:
    explicit FieldReader(std::istream& in) : lines_(in) {}
    // False at the end of the file.
    bool next(std::string& field);

  private:
    LineReader lines_;
    std::string line_;
    std::size_t pos_ = 0;
    bool haveLine_ = false;
};

// The numeric value of a text: its leading decimal number after leading blanks ("1.0" is 1,
// "2 apples" is 2); a text without a number is 0.
double numericValue(std::string_view text);

}  // namespace dw
