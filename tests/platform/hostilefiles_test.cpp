// Things that are not plain files where the program expects one: a pipe, a link to a device, a
// directory, a link to a file elsewhere, a leftover temporary that is a link. Every kind of file
// operation the program does must end quickly, either failing or acting on the plain file the
// link leads to; none may wait, grow without end or write through a stray link.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "logs/eventlogs.h"
#include "prefs/preffiles.h"
#include "support/childprocess.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

namespace fs = std::filesystem;
using test::crlf;
using test::TempInstall;

constexpr auto kTimeLimit = std::chrono::milliseconds(1000);

enum class Hostile {
    Fifo,             // a named pipe in place of the file
    DeviceLink,       // a link to /dev/zero, which never ends
    Directory,        // a directory in place of the file
    LinkElsewhere,    // a link to a plain file outside the installation
    LeftoverTmpLink,  // the file is plain, but a leftover X.tmp links to a file elsewhere
    LeftoverTmpFifo,  // the file is plain, but a leftover X.tmp is a named pipe
};

class FixedClock final : public Clock {
  public:
    LocalDateTime now() const override { return {1999, 12, 7, 14, 5, 9}; }
};

// One kind of file operation: the file it works on, what that file holds before, what the
// operation answers and what the file holds after it when the file is a plain one.
struct Operation {
    const char* name;
    std::string_view file;  // under the installation, forward slashes
    std::string before;
    std::function<std::string(FileSystem&, const InstallDir&)> run;
    std::string answer;
    std::string after;
};

std::string joined(const std::optional<std::vector<std::string>>& lines) {
    if (!lines) return "failed";
    std::string text;
    for (const std::string& line : *lines) text += line + "|";
    return text;
}

std::string okOrFailed(bool ok) {
    return ok ? "ok" : "failed";
}

std::vector<Operation> operations() {
    const std::string logLine = "12-07-1999   14:05:09   - User added - 'Bob'\r\n";
    return {
        {"ReadWholeLines", "data/usernams.ini", crlf({"Ann", " Bob, \"x\""}),
         [](FileSystem& files, const InstallDir& dir) {
             return joined(UserDatabase(files, dir).readLines(UserFile::Names));
         },
         "Ann| Bob, \"x\"|", crlf({"Ann", " Bob, \"x\""})},
        {"ReadPreferenceField", "data/prog.ini", " 1 \r\n",
         [](FileSystem& files, const InstallDir& dir) {
             return Preferences(files, dir)
                 .readFirstField(PrefFile::AskForPassword)
                 .value_or("failed");
         },
         "1", " 1 \r\n"},
        {"WritePreference", "data/boot.ini", " 1 \r\n",
         [](FileSystem& files, const InstallDir& dir) {
             return okOrFailed(Preferences(files, dir).writeFlag(PrefFile::LockerEnabled, 0));
         },
         "ok", " 0 \r\n"},
        {"AppendUser", "data/usernams.ini", crlf({"Ann"}),
         [](FileSystem& files, const InstallDir& dir) {
             return okOrFailed(UserDatabase(files, dir).appendLine(UserFile::Names, "Bob").ok());
         },
         "ok", crlf({"Ann", "Bob"})},
        {"SafeRewrite", "data/aprefs.ini", crlf({"Ann"}),
         [](FileSystem& files, const InstallDir& dir) {
             return okOrFailed(UserDatabase(files, dir).addName(UserFile::Admins, "Bob").ok());
         },
         "ok", crlf({"Ann", "Bob"})},
        {"AppendLogLine", "logs/admin.txt", crlf({"old"}),
         [](FileSystem& files, const InstallDir& dir) {
             FixedClock clock;
             return okOrFailed(EventLogs(files, dir, clock)
                                   .AppendLogLine(LogFile::Admin, "   - User added - 'Bob'"));
         },
         "ok", crlf({"old"}) + logLine},
    };
}

fs::path withExtension(const fs::path& file, const char* extension) {
    fs::path result = file;
    return result.replace_extension(extension);
}

void PrintTo(const Operation& operation, std::ostream* out) {
    *out << operation.name;
}

class HostileFileTest : public testing::TestWithParam<std::tuple<Hostile, Operation>> {
  protected:
    TempInstall install;
    TempInstall elsewhere;  // a directory outside the installation
    fs::path victim = elsewhere.root() / "victim.txt";

    // Puts the hostile thing in place of (or beside) `file`; the file elsewhere that a link
    // leads to holds `before`.
    void plant(Hostile kind, const fs::path& file, const std::string& before) {
        if (test::kOnWindows && kind != Hostile::Directory) {
            GTEST_SKIP() << "pipes and links are POSIX's: " << test::kNoLinksOnWindows;
        }
        elsewhere.write("victim.txt", "victim\r\n");
        switch (kind) {
            case Hostile::Fifo:
                ASSERT_TRUE(test::makePipe(file));
                break;
            case Hostile::DeviceLink:
                fs::create_symlink("/dev/zero", file);
                break;
            case Hostile::Directory:
                fs::create_directory(file);
                break;
            case Hostile::LinkElsewhere:
                elsewhere.write("data.txt", before);
                fs::create_symlink(elsewhere.root() / "data.txt", file);
                break;
            case Hostile::LeftoverTmpLink:
                install.write(fs::relative(file, install.root()).string(), before);
                fs::create_symlink(victim, withExtension(file, ".tmp"));
                break;
            case Hostile::LeftoverTmpFifo:
                install.write(fs::relative(file, install.root()).string(), before);
                ASSERT_TRUE(test::makePipe(withExtension(file, ".tmp")));
                break;
        }
    }
};

TEST_P(HostileFileTest, EndsAtOnceAndTouchesNothingElse) {
    const auto& [kind, operation] = GetParam();
    const fs::path file = install.root() / operation.file;
    plant(kind, file, operation.before);
    if (HasFatalFailure() || IsSkipped()) return;

    RealFileSystem files;
    const auto answer = test::runInChild(
        [&, run = operation.run] { return run(files, install.dir()); }, kTimeLimit);
    ASSERT_TRUE(answer.has_value()) << "did not end within " << kTimeLimit.count() << " ms";
    EXPECT_EQ(elsewhere.read("victim.txt"), "victim\r\n") << "written through a stray link";

    switch (kind) {
        case Hostile::Fifo:
        case Hostile::DeviceLink:
        case Hostile::Directory: {
            EXPECT_EQ(*answer, "failed");
            const fs::file_status status = fs::symlink_status(file);
            const fs::file_type expected = kind == Hostile::Fifo        ? fs::file_type::fifo
                                           : kind == Hostile::Directory ? fs::file_type::directory
                                                                        : fs::file_type::symlink;
            EXPECT_EQ(status.type(), expected) << "the thing in place of the file was replaced";
            EXPECT_FALSE(fs::exists(fs::symlink_status(withExtension(file, ".tmp"))));
            EXPECT_FALSE(fs::exists(fs::symlink_status(withExtension(file, ".old"))));
            break;
        }
        case Hostile::LinkElsewhere:
            EXPECT_EQ(*answer, operation.answer);
            EXPECT_TRUE(fs::is_symlink(file)) << "the link was replaced by a file";
            EXPECT_EQ(elsewhere.read("data.txt"), operation.after);
            // A rewrite keeps its companions beside the file it rewrites.
            EXPECT_FALSE(fs::exists(fs::symlink_status(withExtension(file, ".old"))));
            if (std::string_view(operation.name) == "SafeRewrite") {
                EXPECT_EQ(elsewhere.read("data.old"), operation.before);
            }
            break;
        case Hostile::LeftoverTmpLink:
        case Hostile::LeftoverTmpFifo:
            EXPECT_EQ(*answer, operation.answer);
            EXPECT_EQ(install.read(operation.file), operation.after);
            if (std::string_view(operation.name) == "SafeRewrite") {
                EXPECT_FALSE(fs::exists(fs::symlink_status(withExtension(file, ".tmp"))));
            }
            break;
    }
}

std::string caseName(const testing::TestParamInfo<std::tuple<Hostile, Operation>>& info) {
    static const char* const kinds[] = {"Fifo",          "DeviceLink",      "Directory",
                                        "LinkElsewhere", "LeftoverTmpLink", "LeftoverTmpFifo"};
    return std::string(kinds[static_cast<int>(std::get<0>(info.param))]) + "_" +
           std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HostileFileTest,
    testing::Combine(testing::Values(Hostile::Fifo, Hostile::DeviceLink, Hostile::Directory,
                                     Hostile::LinkElsewhere, Hostile::LeftoverTmpLink,
                                     Hostile::LeftoverTmpFifo),
                     testing::ValuesIn(operations())),
    caseName);

}  // namespace
}  // namespace dw
