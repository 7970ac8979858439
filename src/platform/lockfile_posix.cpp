#include "platform/lockfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/installdir.h"
#include "platform/installfiles.h"
#include "platform/pathwalk_posix.h"

namespace dw {
namespace {

using posix::LastName;
using posix::PathFailure;
using posix::WalkedPath;
using posix::walkPath;

// The mode of the file whose writers may take the lock: usernams.ini beside the lock file, its
// links followed as every reader follows them; the directory's while there is no such file.
mode_t modeOfTheData(const WalkedPath& lock, const struct stat& directory) {
    const std::string_view names = openedPath(InstallFile::UserNames);
    const std::filesystem::path data = findCaseInsensitive(
        lock.path().parent_path(), std::string(names.substr(names.rfind('\\') + 1)));
    PathFailure ignored;
    const std::optional<WalkedPath> walked = walkPath(data, LastName::Follow, ignored);
    if (walked && walked->found() && S_ISREG(walked->found()->st_mode)) {
        return walked->found()->st_mode;
    }
    return directory.st_mode;
}

// Read and write for each class that may write `data`, nothing for the others.
mode_t lockModeFor(mode_t data) {
    mode_t mode = 0;
    if ((data & S_IWUSR) != 0) mode |= S_IRUSR | S_IWUSR;
    if ((data & S_IWGRP) != 0) mode |= S_IRGRP | S_IWGRP;
    if ((data & S_IWOTH) != 0) mode |= S_IROTH | S_IWOTH;
    return mode;
}

// Done on the open descriptor, so that nothing swapped in at the name is changed instead. A
// file with a second name may be someone's own file linked here: it is left as it is.
void givePermissionsOfTheData(int fd, const struct stat& self, const WalkedPath& lock) {
    if (self.st_uid != ::geteuid() && ::geteuid() != 0) return;
    if (self.st_nlink != 1) return;
    struct stat directory {};
    if (::fstat(lock.directory(), &directory) != 0) return;
    mode_t mode = lockModeFor(modeOfTheData(lock, directory));
    if (self.st_gid != directory.st_gid &&
        ::fchown(fd, static_cast<uid_t>(-1), directory.st_gid) != 0) {
        mode &= ~static_cast<mode_t>(S_IRWXG);  // the group bits would name another group
    }
    if ((self.st_mode & 07777) != mode) (void)::fchmod(fd, mode);
}

}  // namespace

int openLockFile(const std::filesystem::path& file) {
    PathFailure failure;
    const std::optional<WalkedPath> walked = walkPath(file, LastName::Keep, failure);
    if (!walked) {
        errno = failure.error;
        return -1;
    }
    int fd = -1;
    do {
        fd = ::openat(walked->directory(), walked->name(),
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    givePermissionsOfTheData(fd, info, *walked);
    return fd;
}

}  // namespace dw
