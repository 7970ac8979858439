/*
 * Makes scratch installation directories under the system temporary directory, each with data and
 * logs, and gives tests raw byte access to files by their slash-separated relative path. Because
 * temp_directory_path reads TMPDIR on POSIX, a ScratchOnMemoryDisk that is alive when a
 * TempInstall is constructed moves that installation onto the memory disk. ScratchOnMemoryDisk
 * restores the previous TMPDIR, or its absence, when destroyed. crlf builds file contents with
 * Windows line endings.
 */
#include "support/tempinstall.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/testsystem.h"

namespace dw::test {
namespace {

std::filesystem::path makeScratchDirectory() {
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("dw-test-" + std::to_string(processId()) + "-" + std::to_string(counter++));
    // Clears anything left by an earlier process that had the same id.
    removeTree(dir);
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "logs");
    return dir;
}

}  // namespace

ScratchOnMemoryDisk::ScratchOnMemoryDisk() {
    const char* old = std::getenv("TMPDIR");
    hadOld_ = old != nullptr;
    // The value is copied, because the pointer getenv returns may not survive the environment
    // being changed.
    if (hadOld_) old_ = old;
    // Without a memory disk, TMPDIR is left as it was.
    if (const auto memory = memoryDisk()) setEnvironment("TMPDIR", memory->string());
}

ScratchOnMemoryDisk::~ScratchOnMemoryDisk() {
    // Passing nullopt removes TMPDIR again if it was not set before.
    setEnvironment("TMPDIR", hadOld_ ? std::optional<std::string>(old_) : std::nullopt);
}

TempInstall::TempInstall() : dir_(makeScratchDirectory(), {}) {
    dir_ = InstallDir(dir_.root(), dir_.root().string());
}

TempInstall::~TempInstall() {
    removeTree(root());
}

void TempInstall::write(std::string_view relative, std::string_view bytes) const {
    const auto file = root() / relative;
    // Creates any missing parent folders, so nested paths can be written.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string TempInstall::read(std::string_view relative) const {
    std::ifstream in(root() / relative, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool TempInstall::exists(std::string_view relative) const {
    return std::filesystem::exists(root() / relative);
}

std::string TempInstall::relativeOf(InstallFile file) {
    std::string relative(openedPath(file).substr(1));  // without the leading backslash
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    return relative;
}

void TempInstall::remove(std::string_view relative) const {
    // A missing file is not an error here; std::filesystem::remove then just returns false.
    std::filesystem::remove(root() / relative);
}

std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    // crlf({"a", "b"}) gives "a\r\nb\r\n", and an empty list gives "".
    for (std::string_view line : lines) {
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

}  // namespace dw::test
