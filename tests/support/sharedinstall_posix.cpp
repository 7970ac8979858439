/*
 * Builds scratch directories under /var/tmp for tests run as root and gives each path its owner
 * and mode through setOwnerAndMode, which throws if either cannot be set. The SharedInstall
 * constructor creates data and logs, copies the program in beside them and writes every starting
 * file through write(), which picks the group and mode from the layout. contents() takes a
 * snapshot of data and logs so a test can compare the tree before and after a run.
 * OutsideDirectory and plantLink create files and links owned by a given account outside the
 * installation. Each scratch tree is removed when its owner is destroyed.
 */
#include "support/sharedinstall.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/installfiles.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"

namespace dw::test {
namespace {

namespace fs = std::filesystem;

// Under /var/tmp, which every user may pass through, and not on a memory disk of the tests.
fs::path makeScratch(const char* kind) {
    // The process id and this counter together keep names apart, both inside one process and
    // between test processes running at the same time.
    static std::atomic<int> counter{0};
    const fs::path path = fs::path("/var/tmp") / (std::string(kind) + std::to_string(processId()) +
                                                  "-" + std::to_string(counter++));
    // Clears anything left by an earlier process that had the same id.
    removeTree(path);
    fs::create_directories(path);
    return path;
}

void setOwnerAndMode(const fs::path& path, uid_t owner, gid_t group, mode_t mode) {
    // lchown changes the path itself and does not follow a link.
    if (::lchown(path.c_str(), owner, group) != 0 || ::chmod(path.c_str(), mode) != 0) {
        throw std::runtime_error("cannot give " + path.string() + " its owner and mode");
    }
}

struct Modes {
    mode_t directory;
    mode_t file;
};

Modes modesOf(Layout layout) {
    switch (layout) {
        case Layout::Package:
            // The setgid bit in 02770 makes files created in the directory take the directory's
            // group. 0770 gives the owner and the group full access and gives others none.
            return {02770, 0660};
        case Layout::GroupReads:
            return {02750, 0640};
        case Layout::WorldReads:
            return {02775, 0664};
    }
    // Reached only for a value outside the enumeration, and falls back to the Package modes.
    return {02770, 0660};
}

bool isLockFile(const fs::path& file) {
    for (const InstallFile lock : {InstallFile::ChangeLock, InstallFile::ProgramLock}) {
        // Only the file name is compared, so a file with a lock's name is treated as a lock
        // wherever it lies.
        if ("\\data\\" + file.filename().string() == openedPath(lock)) return true;
    }
    return false;
}

}  // namespace

std::string bytesOf(const fs::path& file) {
    // A missing file opens nothing, so the result is empty.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

SharedInstall::SharedInstall(const Accounts& accounts, Layout layout)
    : accounts_(accounts), layout_(layout), dir_(makeScratch("dw-shared-"), {}) {
    // The root is known only after makeScratch has run in the initializer, so dir_ is rebuilt here
    // with its root also given as text.
    dir_ = InstallDir(dir_.root(), dir_.root().string());
    // Every account has to pass through the root to reach data and logs and to run the copied
    // program.
    fs::permissions(root(), fs::perms(0755));
    fs::copy_file(DW_CLI_PROGRAM, root() / "doorwarden");
    for (const char* folder : {"data", "logs"}) {
        fs::create_directory(root() / folder);
        // The directories belong to root and to the accounts' group, with the layout's directory
        // mode.
        setOwnerAndMode(root() / folder, 0, accounts.group(), modesOf(layout).directory);
    }
    // Holds the root path followed by CR LF.
    write("dir.ini", root().string() + "\r\n");
    write("data/usernams.ini", crlf({"ann", "bob"}));
    write("data/pfile.ini", crlf({"ANN\xB5"
                                  "0",
                                  "BOB\xB5"
                                  "0"}));
    write("data/aprefs.ini", crlf({"ann"}));
    // The flag files start out empty.
    for (const char* flag : {"disable.ini", "cpass.ini", "mcpass.ini", "repair.ini"}) {
        write(std::string("data/") + flag, "");
    }
    write("data/prog.ini", " 0 \r\n");
    write("data/boot.ini", " 1 \r\n");
    write("data/welcome.ini", "Hi\r\n");
    write("data/delete.ini", " 1 \r\n");
    for (const char* log : {"admin.txt", "locker.txt", "errorlog.txt"}) {
        write(std::string("logs/") + log, "");
    }
}

SharedInstall::~SharedInstall() {
    removeTree(root());
}

void SharedInstall::write(std::string_view relative, std::string_view bytes) const {
    const fs::path file = path(relative);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // dir.ini is the installation's own, root's as the package makes it.
    const bool inData = relative.starts_with("data/") || relative.starts_with("logs/");
    // For example, "data/x" under GroupReads becomes root, the group and 0640. A file outside data
    // and logs becomes root's with group 0 and mode 0644.
    setOwnerAndMode(file, 0, inData ? accounts_.group() : 0, inData ? modesOf(layout_).file : 0644);
}

std::string SharedInstall::read(std::string_view relative) const {
    return bytesOf(path(relative));
}

ProgramRun SharedInstall::run(Person who, const std::vector<std::string>& args,
                              const std::string& input) const {
    // Runs the copy inside the installation, not the built program, under who's account.
    return runProgramAs(accounts_.of(who), root() / "doorwarden", args, input);
}

std::map<std::string, std::string> SharedInstall::contents() const {
    std::map<std::string, std::string> found;
    for (const char* folder : {"data", "logs"}) {
        std::error_code error;
        // The error_code form makes a missing folder yield no entries instead of throwing.
        for (const auto& entry : fs::recursive_directory_iterator(root() / folder, error)) {
            const std::string name = fs::relative(entry.path(), root()).string();
            // Checked before is_directory, which follows links, so a link to a directory is
            // recorded as a link with its target.
            if (entry.is_symlink()) {
                // Keys are relative to the root, such as "data/aprefs.ini".
                found[name] = "link to " + fs::read_symlink(entry.path()).string();
            } else if (entry.is_directory()) {
                found[name] = "directory";
            } else if (!isLockFile(entry.path())) {
                found[name] = bytesOf(entry.path());
            }
        }
    }
    return found;
}

OutsideDirectory::OutsideDirectory(const Account& owner)
    : owner_(owner), path_(makeScratch("dw-outside-")) {
    // Readable and searchable by everyone, writable only by the owner.
    setOwnerAndMode(path_, owner.uid, owner.gid, 0755);
}

OutsideDirectory::~OutsideDirectory() {
    removeTree(path_);
}

fs::path OutsideDirectory::write(std::string_view name, std::string_view bytes) const {
    const fs::path file = path_ / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    setOwnerAndMode(file, owner_.uid, owner_.gid, 0644);
    return file;
}

void plantLink(const fs::path& target, const fs::path& at, const Account& owner) {
    fs::create_symlink(target, at);
    // lchown acts on the link itself. chown would change the link's target instead.
    if (::lchown(at.c_str(), owner.uid, owner.gid) != 0) {
        throw std::runtime_error("cannot give the link " + at.string() + " its owner");
    }
}

}  // namespace dw::test
