#pragma once
// Windows only: the child of a crash test, where there is no fork. It is a copy of this test
// program started afresh, running only the tests `filter` names, with `variable` set to `value`
// in its environment (the child's test does its work only when that is set).

#include <string>

namespace dw::test {

class TestProgramCopy {
  public:
    TestProgramCopy(const std::string& filter, const std::string& variable,
                    const std::string& value);
    ~TestProgramCopy();  // kills the copy if it still runs
    TestProgramCopy(const TestProgramCopy&) = delete;
    TestProgramCopy& operator=(const TestProgramCopy&) = delete;

    bool started() const { return process_ != nullptr; }
    // Ends the copy at once, as a crash would, and waits until it is gone.
    void kill();

  private:
    void* process_ = nullptr;
};

}  // namespace dw::test
