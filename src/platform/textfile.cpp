#include "platform/textfile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dw {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the decimal number at the start of `text` (sign, digits, decimal point,
// exponent); 0 when there is none.
std::size_t numberLength(std::string_view text) {
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
    std::size_t digits = 0;
    while (pos < text.size() && isDigit(text[pos])) ++pos, ++digits;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && isDigit(text[pos])) ++pos, ++digits;
    }
    if (digits == 0) return 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        if (exponent < text.size() && isDigit(text[exponent])) {
            while (exponent < text.size() && isDigit(text[exponent])) ++exponent;
            pos = exponent;
        }
    }
    return pos;
}

double parseNumber(std::string_view number) {
    // strtod wants a terminated string; the number is short.
    const std::string text(number);
    return std::strtod(text.c_str(), nullptr);
}

// The shortest text of a number as the field reader hands it on: 1.0 is "1", -0 is "0".
std::string numberText(double value) {
    if (value == 0.0) return "0";
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// 1 for a byte that ends a line, 0 for any other.
std::size_t endsLine(unsigned char byte) {
    return static_cast<std::size_t>(byte == '\r') | static_cast<std::size_t>(byte == '\n');
}

}  // namespace

bool LineReader::fill() {
    constexpr std::size_t kBlock = 16 * 1024;
    if (!buffer_) buffer_ = std::make_unique<char[]>(kBlock);
    std::streambuf* source = in_.rdbuf();
    const std::streamsize got =
        source ? source->sgetn(buffer_.get(), static_cast<std::streamsize>(kBlock)) : 0;
    pos_ = 0;
    end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    return end_ > 0;
}

bool LineReader::next(std::string& line) {
    line.clear();
    bool started = false;
    for (;;) {
        if (pos_ == end_ && !fill()) {
            if (started) return true;  // a last line without an end
            in_.setstate(std::ios::eofbit);
            return false;
        }
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (buffer_[pos_] == '\n') {
                ++pos_;
                continue;
            }
        }
        started = true;
        const char* begin = buffer_.get() + pos_;
        const char* stop = buffer_.get() + end_;
        const char* end = std::find_if(begin, stop, [](char c) { return c == '\r' || c == '\n'; });
        line.append(begin, end);
        if (end == stop) {
            pos_ = end_;
            continue;
        }
        pos_ = static_cast<std::size_t>(end - buffer_.get()) + 1;
        skipLineFeed_ = *end == '\r';
        return true;
    }
}

bool forEachLine(FileSystem& files, const Path& file,
                 const std::function<void(const std::string&)>& onLine) {
    auto in = files.openRead(file);
    if (!in) return false;
    LineReader reader(*in);
    std::string line;
    while (reader.next(line)) onLine(line);
    return !in->bad();
}

std::optional<std::vector<std::string>> readAllLines(FileSystem& files, const Path& file) {
    std::vector<std::string> lines;
    if (!forEachLine(files, file, [&lines](const std::string& line) { lines.push_back(line); })) {
        return std::nullopt;
    }
    return lines;
}

namespace {

// The size the stream says it has, or 0 when it cannot tell (a pipe).
std::size_t sizeHint(std::istream& in) {
    const std::istream::pos_type end = in.seekg(0, std::ios::end).tellg();
    in.clear();
    in.seekg(0, std::ios::beg);
    in.clear();
    return end > 0 ? static_cast<std::size_t>(end) : 0;
}

std::optional<std::string> readAll(std::unique_ptr<std::istream> in) {
    if (!in) return std::nullopt;
    // Straight into the string when the size is known; then in blocks, for a file that grew
    // since or a stream of unknown size.
    std::string content(sizeHint(*in), '\0');
    in->read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in->gcount()));
    std::array<char, 64 * 1024> block{};
    while (in->read(block.data(), block.size()) || in->gcount() > 0) {
        content.append(block.data(), static_cast<std::size_t>(in->gcount()));
    }
    if (in->bad()) return std::nullopt;
    return content;
}

}  // namespace

std::optional<std::string> readWholeFile(FileSystem& files, const Path& file) {
    return readAll(files.openRead(file));
}

std::optional<std::string> readWholeFileNoLink(FileSystem& files, const Path& file) {
    return readAll(files.openReadNoLink(file));
}

// Eight bytes at a time: a million short lines are split at a fraction of the cost of a search
// call per line.
const char* findLineEnd(const char* at, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101'0101'0101'0101ull;
        constexpr std::uint64_t kHighBits = 0x8080'8080'8080'8080ull;
        // The high bit of every byte that is zero; bits above the first such byte may be wrong,
        // the lowest one never is.
        const auto zeroBytes = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighBits; };
        for (; end - at >= 8; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, at, sizeof word);
            const std::uint64_t ends =
                zeroBytes(word ^ (kOnes * '\r')) | zeroBytes(word ^ (kOnes * '\n'));
            if (ends != 0) return at + std::countr_zero(ends) / 8;
        }
    }
    while (at != end && *at != '\r' && *at != '\n') ++at;
    return at;
}

std::vector<std::string_view> nonEmptyLines(std::string_view content) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) + 1);
    forEachNonEmptyLine(content, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::optional<long long> countNonEmptyLines(FileSystem& files, const Path& file,
                                            std::size_t blockSize) {
    auto in = files.openRead(file);
    if (!in) return std::nullopt;
    std::streambuf* source = in->rdbuf();
    if (!source) return 0;
    const std::size_t size = std::max<std::size_t>(blockSize, 1);
    const auto block = std::make_unique_for_overwrite<unsigned char[]>(size);
    // Every line that is not empty begins where a byte other than CR and LF follows a line end
    // or the start of the file. Where a CR LF falls across two blocks does not matter: both
    // bytes end lines alike, and no line begins between them.
    long long count = 0;
    std::size_t atLineEnd = 1;  // the previous byte ended a line (or there was none)
    for (;;) {
        const std::streamsize got =
            source->sgetn(reinterpret_cast<char*>(block.get()), static_cast<std::streamsize>(size));
        if (got <= 0) break;
        const auto bytes = static_cast<std::size_t>(got);
        // Each byte against the one before it, with no branch and nothing carried from one
        // byte to the next, so that the compiler works through many bytes at once: names are
        // only a dozen bytes long, too short for a search call per line to pay.
        std::size_t begun = atLineEnd & (endsLine(block[0]) ^ 1u);
        for (std::size_t i = 1; i < bytes; ++i) {
            begun += endsLine(block[i - 1]) & (endsLine(block[i]) ^ 1u);
        }
        atLineEnd = endsLine(block[bytes - 1]);
        count += static_cast<long long>(begun);
    }
    if (in->bad()) return std::nullopt;
    return count;
}

bool forEachBlockOfLines(FileSystem& files, const Path& file,
                         const std::function<void(std::string_view lines)>& onLines,
                         std::size_t blockSize) {
    auto in = files.openRead(file);
    if (!in) return false;
    std::streambuf* source = in->rdbuf();
    std::string buffer(std::max<std::size_t>(blockSize, 1), '\0');
    std::size_t held = 0;  // the start of a line the last block did not end
    for (;;) {
        // A line longer than the buffer makes it grow, so that the line is given whole.
        if (held == buffer.size()) buffer.resize(2 * buffer.size());
        const std::streamsize got =
            source ? source->sgetn(buffer.data() + held,
                                   static_cast<std::streamsize>(buffer.size() - held))
                   : 0;
        if (got <= 0) break;
        const std::size_t filled = held + static_cast<std::size_t>(got);
        const std::size_t lastEnd = std::string_view(buffer.data(), filled).find_last_of("\r\n");
        if (lastEnd == std::string_view::npos) {
            held = filled;
            continue;
        }
        onLines(std::string_view(buffer.data(), lastEnd + 1));
        held = filled - (lastEnd + 1);
        std::memmove(buffer.data(), buffer.data() + lastEnd + 1, held);
    }
    if (in->bad()) return false;
    if (held > 0) onLines(std::string_view(buffer.data(), held));
    return true;
}

bool FieldReader::next(std::string& field) {
    field.clear();
    if (!haveLine_) {
        if (!lines_.next(line_)) return false;
        haveLine_ = true;
        pos_ = 0;
    }
    const std::string_view line(line_);
    while (pos_ < line.size() && isBlank(line[pos_])) ++pos_;

    std::size_t end = pos_;  // where the field's text stops
    if (pos_ < line.size() && line[pos_] == '"') {
        const std::size_t close = line.find('"', pos_ + 1);
        end = close == std::string_view::npos ? line.size() : close;
        field.assign(line.substr(pos_ + 1, end - pos_ - 1));
        // Whatever follows the closing quote up to the comma is not part of any field.
        end = std::min(line.find(',', end), line.size());
    } else if (const std::size_t length = numberLength(line.substr(pos_));
               length > 0 && (pos_ + length == line.size() || isBlank(line[pos_ + length]) ||
                              line[pos_ + length] == ',')) {
        field = numberText(parseNumber(line.substr(pos_, length)));
        end = pos_ + length;
        while (end < line.size() && isBlank(line[end])) ++end;
    } else {
        // Trailing blanks are part of a text field: an administrator named "Frank " is listed
        // as such, so picking it from the list passes the whole-line check.
        end = std::min(line.find(',', pos_), line.size());
        field.assign(line.substr(pos_, end - pos_));
    }

    if (end < line.size() && line[end] == ',') {
        pos_ = end + 1;  // a comma always promises one more field, if only an empty one
    } else if (end < line.size()) {
        pos_ = end;  // a number ended at a blank: the rest of the line is the next field
    } else {
        haveLine_ = false;
    }
    return true;
}

double numericValue(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    const std::size_t length = numberLength(text.substr(pos));
    return length == 0 ? 0.0 : parseNumber(text.substr(pos, length));
}

}  // namespace dw
