/*
 * Tests the text-file readers. LineReader splits a stream into lines at CR LF, LF or CR.
 * FieldReader splits input into separated and optionally quoted fields. numericValue takes the
 * leading number of a text. The remaining tests check that the block-wise helpers
 * countNonEmptyLines, forEachBlockOfLines and nonEmptyLines agree with LineReader on the non-empty
 * lines of any input, whatever block size splits the bytes. linesOf is the reference that each of
 * those tests compares against.
 */
#include "platform/textfile.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/tempinstall.h"

namespace dw {
namespace {

// Collects every line until next returns false; an empty stream gives no lines.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::istringstream in(bytes);
    LineReader reader(in);
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(line)) lines.push_back(line);
    return lines;
}

struct LineCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

class LineReaderTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineReaderTest, SplitsLines) {
    EXPECT_EQ(linesOf(GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, LineReaderTest,
    testing::Values(LineCase{"crlf", "Bob\r\nAnn\r\n", {"Bob", "Ann"}},
                    LineCase{"lf", "Bob\nAnn\n", {"Bob", "Ann"}},
                    LineCase{"cr", "Bob\rAnn\r", {"Bob", "Ann"}},
                    LineCase{"mixed", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}},
                    LineCase{"no final end", "Bob\r\nAnn", {"Bob", "Ann"}},
                    LineCase{"empty lines kept", "\r\nBob\r\n\r\n", {"", "Bob", ""}},
                    LineCase{"cr cr is two lines", "a\r\rb", {"a", "", "b"}},
                    LineCase{"lf cr is two ends", "a\n\rb", {"a", "", "b"}},
                    LineCase{"empty file", "", {}}, LineCase{"single crlf", "\r\n", {""}},
                    LineCase{"blanks commas quotes kept", " \"Bob, Jr\" \r\n", {" \"Bob, Jr\" "}},
                    LineCase{"high bytes",
                             "BOB\xB5"
                             "5880\r\n",
                             {"BOB\xB5"
                              "5880"}}),
    [](const testing::TestParamInfo<LineCase>& param) {
        // Turns each case's what into a test name by replacing every non-alphanumeric byte with an
        // underscore, so cr cr is two lines becomes cr_cr_is_two_lines.
        std::string name = param.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// The reader takes the file in blocks; a line end split between two blocks, or a line longer
// than a block, must read as if the file came in one piece.
TEST(LineReaderBlocksTest, LineEndsAcrossBlockBoundaries) {
    // Lengths 16382 to 16385 move the line end byte by byte across offset 16384, and 40000 is more
    // than twice that.
    for (std::size_t length : {16382u, 16383u, 16384u, 16385u, 40000u}) {
        const std::string longLine(length, 'a');
        EXPECT_EQ(linesOf(longLine + "\r\nb\r\n"), (std::vector<std::string>{longLine, "b"}))
            << length;
        // CR CR after the long line is two line ends, giving an empty line between, just as in the
        // one-piece cases.
        EXPECT_EQ(linesOf(longLine + "\r\rb"), (std::vector<std::string>{longLine, "", "b"}))
            << length;
        // A final lone CR ends the line and adds no empty line after it.
        EXPECT_EQ(linesOf(longLine + "\r"), (std::vector<std::string>{longLine})) << length;
    }
}

TEST(LineReaderBlocksTest, ManyLinesInOrder) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 20000; ++i) {
        expected.push_back("user" + std::to_string(i));
        // The ending cycles with i mod 3: user0 ends with CR LF, user1 with LF and user2 with CR.
        bytes += expected.back() + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    }
    EXPECT_EQ(linesOf(bytes), expected);
}

// Collects every field until next returns false, just as linesOf does for lines.
std::vector<std::string> fieldsOf(const std::string& bytes) {
    std::istringstream in(bytes);
    FieldReader reader(in);
    std::vector<std::string> fields;
    std::string field;
    while (reader.next(field)) fields.push_back(field);
    return fields;
}

TEST(FieldReaderTest, ReadsFieldsAsInputDoes) {
    struct Case {
        std::string bytes;
        std::vector<std::string> fields;
    };
    // Leading blanks are dropped, and numbers come out normalised: 007 gives 7 and 1.0 gives 1,
    // while 1.5 and words keep their form. A quoted field ends at its closing quote, and the rest
    // up to the separator is dropped.
    const std::vector<Case> cases = {
        {" 1 \r\n", {"1"}},
        {"1\r\n", {"1"}},
        {"0\r\n", {"0"}},
        {" 0 \r\n", {"0"}},
        {"1.0\r\n", {"1"}},
        {"1.5\r\n", {"1.5"}},
        {"-0\r\n", {"0"}},
        {"007\r\n", {"7"}},
        {"2\r\n", {"2"}},
        {"yes\r\n", {"yes"}},
        {"  hello world  \r\n", {"hello world  "}},
        {"a,b\r\nc\r\n", {"a", "b", "c"}},
        {"\"Hello, world\"\r\n", {"Hello, world"}},
        {"\"quoted\" tail,next\r\n", {"quoted", "next"}},
        {"\"unterminated, still\r\n", {"unterminated, still"}},
        {"1 2\r\n", {"1", "2"}},
        {"1,\r\n", {"1", ""}},
        {"\r\nx\r\n", {"", "x"}},
        {"1.0abc\r\n", {"1.0abc"}},
        {"Bob,1 ,0\r\n", {"Bob", "1", "0"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(fieldsOf(c.bytes), c.fields) << '"' << c.bytes << '"';
}

TEST(NumericValueTest, TakesTheLeadingNumber) {
    struct Case {
        std::string_view text;
        double value;
    };
    // The number may follow blanks or a tab and stops at the first byte that cannot continue it.
    // Text with no leading number gives 0. For example, 1,5 gives 1 and 1e2 gives 100.
    const Case cases[] = {
        {"1", 1},    {" 1 ", 1}, {"1.0", 1}, {"2 apples", 2}, {"  -3.5x", -3.5}, {"+4", 4},
        {".5", 0.5}, {"0", 0},   {"", 0},    {"yes", 0},      {"x1", 0},         {"-", 0},
        {".", 0},    {"\t7", 7}, {"1,5", 1}, {"12abc", 12},   {"1e2", 100},      {"3.", 3},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << c.text;
}

// The block-wise count must agree with the line reader's rule on every input: each non-empty
// line the reader gives counts once, whatever block size splits the bytes.
class CountNonEmptyLinesTest : public testing::Test {
  protected:
    // Each call overwrites lines.txt in this fixture's install with the new bytes, then counts
    // them with the given block size.
    std::optional<long long> count(const std::string& bytes, std::size_t blockSize) {
        install_.write("lines.txt", bytes);
        return countNonEmptyLines(files_, install_.root() / "lines.txt", blockSize);
    }

    RealFileSystem files_;
    // Its own directory: the tests run in parallel processes.
    test::TempInstall install_;
};

// The reference count is the number of lines from linesOf that are not empty, so a line holding
// only blanks counts.
long long readerCount(const std::string& bytes) {
    long long count = 0;
    for (const std::string& line : linesOf(bytes)) count += line.empty() ? 0 : 1;
    return count;
}

TEST_F(CountNonEmptyLinesTest, AgreesWithTheLineReaderAtEveryBlockSize) {
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += (i % 7 == 0 ? "\r\n" : "name ") + std::to_string(i) + "\r\n";
    const std::pair<const char*, std::string> inputs[] = {
        {"empty file", ""},
        {"crlf", "Bob\r\nAnn\r\n"},
        {"lone lf", "Bob\nAnn\n"},
        {"lone cr", "Bob\rAnn\r"},
        {"no final end", "Bob\r\nAnn"},
        {"only line ends", "\r\n\r\n\n\r\r"},
        {"empty lines between", "\r\nBob\r\n\r\nAnn\r\n\r\n"},
        {"cr cr", "a\r\rb"},
        {"lf cr", "a\n\rb"},
        {"blanks are a line", " \r\n\t\r\n"},
        {"single byte", "x"},
        {"many lines", many},
    };
    for (const auto& [what, bytes] : inputs) {
        for (std::size_t block :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, kCountBlock}) {
            EXPECT_EQ(count(bytes, block), readerCount(bytes)) << what << ", block " << block;
        }
    }
}

TEST_F(CountNonEmptyLinesTest, CrLfSplitAcrossBlocksIsOneLineEnd) {
    // Block size 4: "abc\r" | "\ndef" | "\r\n\r\n" | "g"
    const std::string bytes = "abc\r\ndef\r\n\r\ng";
    // The reader's count is asserted first, so a mismatch on the next line points at the
    // block-wise count.
    ASSERT_EQ(readerCount(bytes), 3);
    EXPECT_EQ(count(bytes, 4), 3);
    // The same split with an empty line after it: "ab\r" | "\n\r\n" | "c"
    EXPECT_EQ(count("ab\r\n\r\nc", 3), 2);
}

TEST_F(CountNonEmptyLinesTest, MissingFileHasNoCount) {
    // A file that cannot be read gives nullopt rather than a count of 0.
    EXPECT_EQ(countNonEmptyLines(files_, install_.root() / "no such file.txt"), std::nullopt);
}

// The blocks of whole lines, put together, are the file, and split no non-empty line: their
// non-empty lines are the reader's, at every block size, a line longer than the block too.
TEST_F(CountNonEmptyLinesTest, BlocksOfLinesSplitNoLine) {
    std::string many;
    for (int i = 0; i < 3000; ++i)
        many += (i % 5 == 0 ? "\n" : "name ") + std::to_string(i) + "\r\n";
    const std::pair<const char*, std::string> inputs[] = {
        {"empty file", ""},
        {"no final end", "Bob\r\nAnn"},
        {"lone cr and lf", "Bob\rAnn\n\r\nEve"},
        {"a line longer than a block", "x\r\n" + std::string(300, 'y') + "\r\nz\r\n"},
        {"many lines", many},
    };
    for (const auto& [what, bytes] : inputs) {
        install_.write("lines.txt", bytes);
        for (std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{64}, kCountBlock}) {
            std::string joined;
            std::vector<std::string> lines;
            // joined checks that the parts, taken in order, rebuild the file. Running
            // forEachNonEmptyLine on each part alone checks that no part ends inside a non-empty
            // line.
            const bool whole = forEachBlockOfLines(
                files_, install_.root() / "lines.txt",
                [&](std::string_view part) {
                    joined += part;
                    forEachNonEmptyLine(part,
                                        [&](std::string_view line) { lines.emplace_back(line); });
                },
                block);
            EXPECT_TRUE(whole) << what;
            EXPECT_EQ(joined, bytes) << what << ", block " << block;
            std::vector<std::string> expected;
            for (const std::string& line : linesOf(bytes)) {
                if (!line.empty()) expected.push_back(line);
            }
            EXPECT_EQ(lines, expected) << what << ", block " << block;
        }
    }
    // A file that does not exist makes forEachBlockOfLines return false.
    EXPECT_FALSE(
        forEachBlockOfLines(files_, install_.root() / "no such file.txt", [](std::string_view) {}));
}

// Lines of every length from 0 to 20, so that line ends fall at every place in a word of eight
// bytes, ended by CR LF, LF or CR in turn, and made of bytes next to CR and LF in value.
std::string linesOfEveryLength() {
    // Line length runs from 0 to 20, and its end is picked by length mod 3: length 0 gives an
    // empty line ended by CR LF, and length 1 a one-byte line ended by LF.
    const std::string ends[] = {"\r\n", "\n", "\r"};
    const std::string fill = "\x0B\x0C\x0E\x8D\x8A\xFFx";
    std::string bytes;
    for (std::size_t length = 0; length <= 20; ++length) {
        for (std::size_t i = 0; i < length; ++i) bytes += fill[(i + length) % fill.size()];
        bytes += ends[length % 3];
    }
    // The last line has no end, so an unended final line is covered too.
    return bytes + "unended line";
}

TEST(NonEmptyLinesTest, GivesTheReadersNonEmptyLinesInOrder) {
    const std::string inputs[] = {
        "",       "Bob\r\nAnn\r\n", "\r\n\r\nBob\n\rAnn\r", " \r\n x \r\n",
        "a\r\rb", "last",           linesOfEveryLength()};
    for (const std::string& bytes : inputs) {
        std::vector<std::string> expected;
        for (const std::string& line : linesOf(bytes)) {
            if (!line.empty()) expected.push_back(line);
        }
        std::vector<std::string> got;
        // nonEmptyLines takes the bytes directly, with no block size, and yields views into them.
        for (std::string_view line : nonEmptyLines(bytes)) got.emplace_back(line);
        EXPECT_EQ(got, expected) << bytes;
    }
}

}  // namespace
}  // namespace dw
