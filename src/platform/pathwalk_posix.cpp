// The walk of a path that follows only links their owner could have put there; see
// pathwalk_posix.h. Every step is taken from an open directory with O_NOFOLLOW and every link is
// read through a descriptor of the link itself, so that nothing swapped in at a name between
// two steps is followed unchecked.

#include "platform/pathwalk_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/fdfile_posix.h"
#include "platform/filesystem.h"
#include "platform/text1252.h"

namespace dw::posix {
namespace {

namespace fs = std::filesystem;

// A chain of links longer than this is a loop, as the system itself counts.
constexpr int kMaxLinks = 40;

int openPathAt(int directory, const char* name, int flags) {
    int fd = -1;
    do {
        fd = ::openat(directory, name, flags | O_PATH | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The names of `path` below its root, the first one last, so that the next name to take is
// always at the back and a link's target can be put in front of the rest.
void pushNames(std::vector<std::string>& pending, const fs::path& path) {
    std::vector<std::string> names;
    for (const fs::path& name : path.relative_path()) names.push_back(name.string());
    pending.insert(pending.end(), names.rbegin(), names.rend());
}

}  // namespace

std::string reasonOf(int error) {
    std::string reason = std::strerror(error);
    // "Permission denied" reads as "permission denied" after the file it explains.
    if (reason.size() > 1 && reason[0] >= 'A' && reason[0] <= 'Z' && reason[1] >= 'a' &&
        reason[1] <= 'z') {
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    }
    return reason;
}

WalkedPath::WalkedPath(int directory, fs::path directoryPath, std::string name)
    : directory_(directory), directoryPath_(std::move(directoryPath)), name_(std::move(name)) {}

WalkedPath::~WalkedPath() {
    closeQuietly(directory_);
}

WalkedPath::WalkedPath(WalkedPath&& other) noexcept
    : directory_(other.directory_),
      directoryPath_(std::move(other.directoryPath_)),
      name_(std::move(other.name_)),
      found_(other.found_),
      lastNameWasALink_(other.lastNameWasALink_) {
    other.directory_ = -1;
}

fs::path WalkedPath::path() const {
    return name_ == "." ? directoryPath_ : directoryPath_ / name_;
}

// One walk: the directory reached so far and the names still to take.
class PathWalker {
  public:
    PathWalker(LastName last, PathFailure& failure) : last_(last), failure_(failure) {}
    ~PathWalker() { closeQuietly(directory_); }
    PathWalker(const PathWalker&) = delete;
    PathWalker& operator=(const PathWalker&) = delete;

    std::optional<WalkedPath> walk(const fs::path& absolute) {
        pushNames(pending_, absolute);
        if (!enterRoot()) return std::nullopt;
        while (!pending_.empty()) {
            const std::string name = std::move(pending_.back());
            pending_.pop_back();
            const bool isLast = pending_.empty();
            if (name.empty() || name == ".") {
                if (isLast) return endAt(".");
                continue;
            }
            if (name == "..") {
                if (!enter(openPathAt(directory_, "..", O_DIRECTORY), directoryPath_.parent_path()))
                    return std::nullopt;
                if (isLast) return endAt(".");
                continue;
            }
            if (isLast && last_ == LastName::Keep) return endAt(name);
            switch (take(name, isLast)) {
                case Step::Blocked:
                    return std::nullopt;
                case Step::AtTheEnd:
                    return endAt(name);
                case Step::Onward:
                    break;
            }
        }
        return endAt(".");  // the root itself
    }

  private:
    enum class Step { Blocked, Onward, AtTheEnd };

    // Takes one name: enters a directory, follows a link or ends at the last name.
    Step take(const std::string& name, bool isLast) {
        const int fd = openPathAt(directory_, name.c_str(), O_NOFOLLOW);
        if (fd < 0) {
            // A missing last name is where a new file is made.
            if (errno == ENOENT && isLast) return Step::AtTheEnd;
            return blocked(errno);
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            const int error = errno;
            ::close(fd);
            return blocked(error);
        }
        if (S_ISLNK(info.st_mode)) {
            const bool followed = follow(fd, info, name, isLast);
            ::close(fd);
            return followed ? Step::Onward : Step::Blocked;
        }
        if (isLast) {
            ::close(fd);
            return Step::AtTheEnd;
        }
        if (!S_ISDIR(info.st_mode)) {
            ::close(fd);
            return blocked(ENOTDIR);
        }
        return enter(fd, directoryPath_ / name) ? Step::Onward : Step::Blocked;
    }

    Step blocked(int error) {
        fail(error);
        return Step::Blocked;
    }

    // A link is followed only when its owner is this process's user or the directory's owner:
    // anyone else could have put it there to lead this process to a file of their choosing.
    bool follow(int link, const struct stat& info, const std::string& name, bool isLast) {
        if (++links_ > kMaxLinks) return fail(ELOOP);
        if (info.st_uid != ::geteuid() && info.st_uid != ownerOfDirectory()) {
            failure_.error = EACCES;
            failure_.foreignLink = true;
            failure_.reason = isLast && !lastNameWasALink_
                                  ? std::string(kForeignLinkReason)
                                  : "the way to it leads through " +
                                        utf8To1252Lossy((directoryPath_ / name).string()) +
                                        ", a symbolic link owned by another user, which is not "
                                        "followed";
            return false;
        }
        std::array<char, 4096> buffer{};
        const ssize_t length = ::readlinkat(link, "", buffer.data(), buffer.size());
        if (length < 0) return fail(errno);
        if (static_cast<std::size_t>(length) == buffer.size()) return fail(ENAMETOOLONG);
        const fs::path target(std::string(buffer.data(), static_cast<std::size_t>(length)));
        if (isLast) lastNameWasALink_ = true;
        if (target.is_absolute() && !enterRoot()) return false;
        pushNames(pending_, target);
        return true;
    }

    uid_t ownerOfDirectory() const {
        struct stat info {};
        return ::fstat(directory_, &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
    }

    bool enterRoot() { return enter(openPathAt(AT_FDCWD, "/", O_DIRECTORY), "/"); }

    bool enter(int directory, fs::path path) {
        if (directory < 0) return fail(errno);
        closeQuietly(directory_);
        directory_ = directory;
        directoryPath_ = std::move(path);
        return true;
    }

    std::optional<WalkedPath> endAt(const std::string& name) {
        WalkedPath end(directory_, directoryPath_, name);
        directory_ = -1;
        end.lastNameWasALink_ = lastNameWasALink_;
        struct stat info {};
        if (::fstatat(end.directory(), end.name(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
            end.found_ = info;
        }
        return end;
    }

    bool fail(int error) {
        failure_ = {error, reasonOf(error), false};
        return false;
    }

    LastName last_;
    PathFailure& failure_;
    std::vector<std::string> pending_;
    int directory_ = -1;
    fs::path directoryPath_;
    int links_ = 0;
    bool lastNameWasALink_ = false;
};

std::optional<WalkedPath> walkPath(const fs::path& file, LastName last, PathFailure& failure) {
    std::error_code error;
    const fs::path absolute = file.is_absolute() ? file : fs::absolute(file, error);
    if (error || absolute.empty()) {
        failure = {ENOENT, reasonOf(ENOENT)};
        return std::nullopt;
    }
    PathWalker walker(last, failure);
    return walker.walk(absolute);
}

}  // namespace dw::posix
