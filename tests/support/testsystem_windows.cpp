#include <windows.h>

#include <cstdlib>

#include "support/testsystem.h"

namespace dw::test {

bool makeReadOnly(const std::filesystem::path& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           ::SetFileAttributesW(file.c_str(), attributes | FILE_ATTRIBUTE_READONLY) != 0;
}

// Windows keeps its named pipes in a namespace of their own, never among a directory's files.
bool makePipe(const std::filesystem::path&) {
    return false;
}

// Windows has no limit on the size of the files a process writes.
bool limitFileSize(std::uintmax_t) {
    return false;
}

void setEnvironment(const std::string& name, const std::optional<std::string>& value) {
    ::SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
    ::_putenv_s(name.c_str(), value ? value->c_str() : "");
}

std::optional<std::filesystem::path> memoryDisk() {
    return std::nullopt;
}

long processId() {
    return static_cast<long>(::GetCurrentProcessId());
}

}  // namespace dw::test
