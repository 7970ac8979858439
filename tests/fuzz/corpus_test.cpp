// Replays the checked-in corpus through every fuzz target, so that each run of the suite checks
// the inputs that once mattered (add a file under corpus/<target>/ for each new finding).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "fuzz/fuzz_targets.h"

namespace dw {
namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;  // also the corpus directory
    std::function<std::string(std::string_view)> run;
};

const Target kTargets[] = {
    {"lineReader", fuzz::lineReader},
    {"fieldReader", fuzz::fieldReader},
    {"userFiles", fuzz::userFiles},
    {"userChange", fuzz::userChange},
    {"logLine", fuzz::logLine},
    {"csvImport", fuzz::csvImport},
    {"changeJournal", fuzz::changeJournal},
};

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

class FuzzCorpusTest : public testing::TestWithParam<Target> {};

TEST_P(FuzzCorpusTest, EveryInputKeepsTheRules) {
    const Target& target = GetParam();
    const fs::path directory = fs::path(DW_FUZZ_CORPUS_DIR) / target.name;
    ASSERT_TRUE(fs::is_directory(directory)) << directory;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(target.run(bytesOf(entry.path())), "");
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& param) {
                             return std::string(param.param.name);
                         });

// The smallest inputs, which a corpus easily lacks: nothing at all, and a name twice.
TEST(FuzzTargetsTest, TheEmptyInputAndTheSimplestOnesPass) {
    for (const Target& target : kTargets) {
        EXPECT_EQ(target.run(""), "") << target.name;
        EXPECT_EQ(target.run("Ann\r\nAnn\r\n"), "") << target.name;
    }
}

}  // namespace
}  // namespace dw
