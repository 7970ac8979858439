/*
 * Starts a fresh copy of the running test program and runs only the tests that filter selects. The
 * constructor changes this process's environment just before CreateProcessW, so that the copy
 * inherits the test variable and no sharding variables, and then puts the environment back.
 * process_ holds the copy's process handle and is null when starting failed. kill() and the
 * destructor end the copy and release the handle.
 */
#include <windows.h>

#include "support/programcopy.h"

namespace dw::test {

TestProgramCopy::TestProgramCopy(const std::string& filter, const std::string& variable,
                                 const std::string& value) {
    wchar_t program[MAX_PATH] = {};
    // If the program's own path cannot be read, process_ stays null and started() reports false.
    if (::GetModuleFileNameW(nullptr, program, MAX_PATH) == 0) return;
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\" --gtest_filter=";
    // Each char is widened on its own, so the filter is taken as single-byte characters.
    commandLine.append(filter.begin(), filter.end());
    // The copy inherits this environment; the variable is set for it alone, and it runs its
    // one test whatever shard of the suite this program is.
    ::SetEnvironmentVariableA(variable.c_str(), value.c_str());
    char total[32] = {};
    char index[32] = {};
    // The shard variables are put back afterwards only when both were set.
    const bool sharded = ::GetEnvironmentVariableA("GTEST_TOTAL_SHARDS", total, sizeof total) > 0 &&
                         ::GetEnvironmentVariableA("GTEST_SHARD_INDEX", index, sizeof index) > 0;
    ::SetEnvironmentVariableA("GTEST_TOTAL_SHARDS", nullptr);
    ::SetEnvironmentVariableA("GTEST_SHARD_INDEX", nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // A null environment makes the copy inherit this process's environment as it stands at this
    // moment, so the changes above must already be in place. FALSE means no handles are inherited.
    const BOOL made = ::CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE,
                                       CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info);
    ::SetEnvironmentVariableA(variable.c_str(), nullptr);
    if (sharded) {
        ::SetEnvironmentVariableA("GTEST_TOTAL_SHARDS", total);
        ::SetEnvironmentVariableA("GTEST_SHARD_INDEX", index);
    }
    // When creation fails, process_ stays null and kill() does nothing.
    if (made == 0) return;
    ::CloseHandle(info.hThread);
    // Only the process handle is needed, so the thread handle is closed at once.
    process_ = info.hProcess;
}

TestProgramCopy::~TestProgramCopy() {
    kill();
}

void TestProgramCopy::kill() {
    if (process_ == nullptr) return;
    ::TerminateProcess(process_, 9);
    ::WaitForSingleObject(process_, INFINITE);
    ::CloseHandle(process_);
    // Clearing the handle makes a second kill(), including the destructor's, do nothing.
    process_ = nullptr;
}

}  // namespace dw::test
