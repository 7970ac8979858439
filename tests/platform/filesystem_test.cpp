#include "platform/filesystem.h"

#include <gtest/gtest.h>

#include <iterator>

#include "platform/textfile.h"
#include "support/childprocess.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"

namespace dw {
namespace {

using test::TempInstall;

std::string readAll(FileSystem& files, const Path& path) {
    auto in = files.openRead(path);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
}

TEST(RealFileSystemTest, WritesAppendsAndReadsBytes) {
    TempInstall install;
    RealFileSystem files;
    const Path file = install.root() / "data" / "f.ini";
    auto out = files.openWrite(file, WriteMode::Truncate);
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->write("a\r\n"));
    ASSERT_TRUE(out->commit());
    out = files.openWrite(file, WriteMode::Append);
    ASSERT_TRUE(out && out->write(std::string(100000, 'x')) && out->commit());
    EXPECT_EQ(install.read("data/f.ini"), "a\r\n" + std::string(100000, 'x'));
    EXPECT_EQ(readAll(files, file), "a\r\n" + std::string(100000, 'x'));
    out = files.openWrite(file, WriteMode::Truncate);
    ASSERT_TRUE(out && out->write("b") && out->commit());
    EXPECT_EQ(install.read("data/f.ini"), "b");
}

// A disk that fills up in the middle of an append, made real with a file size limit: the write
// stops part-way. The file is cut back to its old end, whether the failure shows at the commit
// or the caller drops the file after a failed write.
// Larger than the stream's block, and not a whole number of blocks, with every byte value.
TEST(RealFileSystemTest, LargeReadsGiveEveryByteInOrder) {
    TempInstall install;
    RealFileSystem files;
    const Path file = install.root() / "data" / "large.ini";
    std::string bytes(3 * 64 * 1024 + 123, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) % 251);
    auto out = files.openWrite(file, WriteMode::Truncate);
    ASSERT_TRUE(out && out->write(bytes) && out->commit());

    EXPECT_EQ(readWholeFile(files, file), bytes);

    // A few bytes taken one by one leave part of a block held; a large read then gives that
    // part before what it reads from the file itself, and reading again from the start agrees.
    auto in = files.openRead(file);
    ASSERT_TRUE(in);
    std::string got(5, '\0');
    for (char& c : got) c = static_cast<char>(in->get());
    std::string rest(bytes.size() - got.size(), '\0');
    in->read(rest.data(), static_cast<std::streamsize>(rest.size()));
    EXPECT_EQ(in->gcount(), static_cast<std::streamsize>(rest.size()));
    EXPECT_EQ(got + rest, bytes);
    in->clear();
    in->seekg(0);
    std::string again(bytes.size() + 10, '\0');
    in->read(again.data(), static_cast<std::streamsize>(again.size()));
    EXPECT_EQ(again.substr(0, static_cast<std::size_t>(in->gcount())), bytes);
}

TEST(RealFileSystemTest, AnAppendThatFailsPartWayIsCutBack) {
    if (test::kOnWindows) GTEST_SKIP() << "Windows has no limit on a file's size to fail a write";
    TempInstall install;
    const std::string before = "Ann\r\n";
    const Path file = install.root() / "data" / "usernams.ini";
    struct Case {
        const char* what;
        std::size_t size;  // below the buffer: written at the commit; above: at once
        bool commit;
    };
    for (const Case& c :
         {Case{"at the commit", 100, true}, Case{"dropped after a failed write", 200000, false}}) {
        SCOPED_TRACE(c.what);
        install.write("data/usernams.ini", before);
        const auto answer = test::runInChild(
            [&] {
                if (!test::limitFileSize(before.size() + 10)) return std::string("no limit");
                RealFileSystem files;
                auto out = files.openWrite(file, WriteMode::Append);
                if (!out) return std::string("not opened");
                const bool written = out->write(std::string(c.size, 'x'));
                if (!c.commit) return std::string(written ? "written" : "failed");
                return std::string(written && out->commit() ? "committed" : "failed");
            },
            std::chrono::seconds(5));
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, "failed");
        EXPECT_EQ(install.read("data/usernams.ini"), before);
    }
}

TEST(RealFileSystemTest, ReportsWhatCannotBeOpened) {
    TempInstall install;
    RealFileSystem files;
    EXPECT_EQ(files.openRead(install.root() / "missing.ini"), nullptr);
    EXPECT_EQ(files.openRead(install.root() / "data"), nullptr);  // a directory is no file
    EXPECT_EQ(files.openWrite(install.root() / "nodir" / "f.ini", WriteMode::Append), nullptr);
}

TEST(RealFileSystemTest, RemoveSucceedsForMissingFiles) {
    TempInstall install;
    RealFileSystem files;
    install.write("data/x.old", "old");
    EXPECT_TRUE(files.remove(install.root() / "data" / "x.old"));
    EXPECT_FALSE(install.exists("data/x.old"));
    EXPECT_TRUE(files.remove(install.root() / "data" / "x.old"));
}

TEST(RealFileSystemTest, LinkOrCopyKeepsContentAndRefusesToReplace) {
    TempInstall install;
    RealFileSystem files;
    install.write("data/x.ini", "content\r\n");
    const Path from = install.root() / "data" / "x.ini";
    const Path to = install.root() / "data" / "x.old";
    ASSERT_TRUE(files.linkOrCopy(from, to));
    EXPECT_EQ(install.read("data/x.old"), "content\r\n");
    EXPECT_FALSE(files.linkOrCopy(from, to));  // never replaces an existing file
    // Renaming a new file over x.ini leaves the linked x.old as it was.
    install.write("data/x.tmp", "new\r\n");
    ASSERT_TRUE(files.rename(install.root() / "data" / "x.tmp", from));
    EXPECT_EQ(install.read("data/x.old"), "content\r\n");
    EXPECT_EQ(install.read("data/x.ini"), "new\r\n");
    EXPECT_FALSE(install.exists("data/x.tmp"));
}

TEST(RealFileSystemTest, SyncsAndCreatesDirectories) {
    TempInstall install;
    RealFileSystem files;
    EXPECT_TRUE(files.syncDirectory(install.root() / "data"));
    EXPECT_FALSE(files.syncDirectory(install.root() / "missing"));
    EXPECT_TRUE(files.createDirectories(install.root() / "a" / "b"));
    EXPECT_TRUE(std::filesystem::is_directory(install.root() / "a" / "b"));
    EXPECT_TRUE(files.createDirectories(install.root() / "a" / "b"));
}

TEST(RealFileSystemTest, ReadOnlyMeansNoWriteBitAtAll) {
    TempInstall install;
    RealFileSystem files;
    install.write("data/x.ini", "x");
    const Path file = install.root() / "data" / "x.ini";
    EXPECT_FALSE(files.isReadOnly(file));
    ASSERT_TRUE(test::makeReadOnly(file));
    EXPECT_TRUE(files.isReadOnly(file));
    EXPECT_FALSE(files.isReadOnly(install.root() / "data" / "missing.ini"));
}

}  // namespace
}  // namespace dw
