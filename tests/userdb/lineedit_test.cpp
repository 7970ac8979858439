// The block-copying rewrite must write exactly what the line-by-line one writes, wherever the
// blocks happen to split the lines and whatever line ends the file uses.
#include <gtest/gtest.h>

#include <sstream>

#include "support/tempinstall.h"
#include "userdb/saferewrite.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

using test::crlf;
using test::TempInstall;

// Drops "bob" in any case, renames "ann" to "ANNE", keeps everything else and adds "end".
LineEdit sampleEdit() {
    // Lines for which mayChange is false are copied unchanged. A line that passes goes to edit,
    // which may write zero or more lines in its place. So "bobby" and "carl" are copied, and only
    // whole-line matches of "bob" or "ann" reach edit.
    LineEdit edit;
    edit.mayChange = [](std::string_view line) {
        return lineMatchesName(line, "bob") || lineMatchesName(line, "ann");
    };
    // A "bob" line writes nothing, so it is dropped. An "ann" line in any case is replaced by
    // "ANNE".
    edit.edit = [](std::string_view line, const LineSink& write) {
        if (lineMatchesName(line, "ann")) write("ANNE");
    };
    // finish runs once after the last line, so "end" is added even when the input is empty.
    edit.finish = [](const LineSink& write) { write("end"); };
    return edit;
}

// The same edit, one line at a time through the program's line reader.
std::string editedLineByLine(const std::string& input) {
    std::istringstream in(input);
    LineReader reader(in);
    const LineEdit edit = sampleEdit();
    std::string out;
    // Every written line gets kLineEnd, so the reference output has one kind of line end whatever
    // mix of CR, LF and CR LF the input used.
    const LineSink write = [&out](std::string_view line) {
        out.append(line);
        out.append(kLineEnd);
    };
    std::string line;
    while (reader.next(line)) {
        if (edit.mayChange(line)) {
            edit.edit(line, write);
        } else {
            write(line);
        }
    }
    edit.finish(write);
    return out;
}

std::string editedInBlocks(const std::string& input, std::size_t blockSize) {
    std::istringstream in(input);
    std::string out;
    // The writer returns true to let the copy go on. A false result from copyEditingLines means a
    // write failed; AFailedWriteStopsTheCopy shows this.
    const bool copied = copyEditingLines(
        in, sampleEdit(),
        [&out](std::string_view bytes) {
            out.append(bytes);
            return true;
        },
        blockSize);
    EXPECT_TRUE(copied);
    return out;
}

TEST(LineEditTest, BlocksGiveTheSameBytesAsLineByLine) {
    const std::string inputs[] = {
        "",
        "\r\n",
        "\r\n\r\n",
        "carl",
        "bob",
        "carl\r",
        "carl\n",
        "carl\r\r\n",
        "carl\n\r",
        "\r\r\n\n",
        "\n\n\r",
        "ann\rbob\ncarl\r\ndave",
        "Ann\r\nBOB\r\ncarl\r\nbobby\r\n",
        "carl\r\nbob",
        "bob\r\n\r\nann\r",
        "a very long line that crosses many blocks\r\nann\nbob\r\nz",
    };
    // One-byte blocks put every CR LF across a border; the large block holds a whole file.
    const std::size_t blockSizes[] = {1, 2, 3, 5, 7, kEditBlockSize};
    // Each input is compared at every block size, so a CR at the end of one block and an LF at the
    // start of the next must still come out as one line end.
    for (const std::string& input : inputs) {
        const std::string expected = editedLineByLine(input);
        for (std::size_t blockSize : blockSizes) {
            EXPECT_EQ(editedInBlocks(input, blockSize), expected)
                << testing::PrintToString(input) << " in blocks of " << blockSize;
        }
    }
}

TEST(LineEditTest, UnchangedLinesEndingInCrLfGoOutInOneWrite) {
    // Here "bob" splits the unchanged lines into two runs, carl+dave and erin+fay. Each run is
    // passed on as one write, and finish's "end" is a third.
    const std::string input = crlf({"carl", "dave", "bob", "erin", "fay"});
    std::istringstream in(input);
    std::vector<std::string> writes;
    ASSERT_TRUE(copyEditingLines(in, sampleEdit(), [&writes](std::string_view bytes) {
        writes.emplace_back(bytes);
        return true;
    }));
    EXPECT_EQ(writes, (std::vector<std::string>{crlf({"carl", "dave"}), crlf({"erin", "fay"}),
                                                crlf({"end"})}));
}

TEST(LineEditTest, AFailedWriteStopsTheCopy) {
    std::istringstream in(crlf({"carl", "bob", "dave", "ann"}));
    int writes = 0;
    // With blocks of 4 bytes, the writer refuses the very first write. The copy must then return
    // false without trying any further write.
    EXPECT_FALSE(copyEditingLines(
        in, sampleEdit(),
        [&writes](std::string_view) {
            ++writes;
            return false;
        },
        4));
    EXPECT_EQ(writes, 1);
}

// The user-file changes on a file with every kind of line end: the same bytes as the general
// line-by-line rewrite gives for the same change.
TEST(LineEditTest, UserFileChangesMatchTheGeneralRewrite) {
    // This input holds lone CR, lone LF, CR LF, an empty line, a double CR and a last line with no
    // end, so both paths must agree on how every kind of line is split.
    const std::string mixed = "Ann\rBOB\nbobby\r\n\r\nbob\r\rCarl";
    struct Change {
        const char* what;
        std::function<Status(UserDatabase&)> edit;
        // sameByLines maps each line to the lines written in its place, and epilogue lines are
        // added after the last line; rewrite applies both line by line.
        UserDatabase::Transform sameByLines;
        std::vector<std::string> epilogue;
    };
    const Change changes[] = {
        {"removeName",
         [](UserDatabase& db) { return db.removeName(UserFile::Admins, "bob"); },
         [](const std::string& line) {
             return lineMatchesName(line, "bob") ? std::vector<std::string>{}
                                                 : std::vector<std::string>{line};
         },
         {}},
        {"renameEntry",
         [](UserDatabase& db) { return db.renameEntry(UserFile::Admins, "bob", "Robert"); },
         [](const std::string& line) {
             return std::vector<std::string>{lineMatchesName(line, "bob") ? "Robert" : line};
         },
         {}},
        {"addName",
         [](UserDatabase& db) { return db.addName(UserFile::Admins, "Dora"); },
         [](const std::string& line) { return std::vector<std::string>{line}; },
         {"Dora"}},
    };
    for (const Change& change : changes) {
        // Two separate installs start from the same bytes, so the edited file and the rewritten
        // one can be compared directly.
        TempInstall edited, byLines;
        RealFileSystem files;
        UserDatabase editedDb(files, edited.dir()), byLinesDb(files, byLines.dir());
        edited.write(InstallFile::Admins, mixed);
        byLines.write(InstallFile::Admins, mixed);
        ASSERT_TRUE(change.edit(editedDb).ok()) << change.what;
        ASSERT_TRUE(
            byLinesDb.rewrite(UserFile::Admins, {}, change.sameByLines, change.epilogue).ok());
        EXPECT_EQ(edited.read(InstallFile::Admins), byLines.read(InstallFile::Admins))
            << change.what;
    }
}

}  // namespace
}  // namespace dw
