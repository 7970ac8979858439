#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "support/testsystem.h"

namespace dw::test {

bool makeReadOnly(const std::filesystem::path& file) {
    return ::chmod(file.c_str(), 0444) == 0;
}

bool markHidden(const std::filesystem::path&) {
    return false;
}

bool isMarkedHidden(const std::filesystem::path&) {
    return false;
}

bool makePipe(const std::filesystem::path& file) {
    return ::mkfifo(file.c_str(), 0644) == 0;
}

bool limitFileSize(std::uintmax_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

std::optional<std::filesystem::path> memoryDisk() {
    const char* const memory = "/dev/shm";
    if (::access(memory, W_OK | X_OK) != 0) return std::nullopt;
    return memory;
}

void removeTree(const std::filesystem::path& directory) {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

long processId() {
    return static_cast<long>(::getpid());
}

}  // namespace dw::test
