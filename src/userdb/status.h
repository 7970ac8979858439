#pragma once
// The result of an operation that changes a file: success, or the file it could not change.

#include <string>
#include <utility>

namespace dw {

class [[nodiscard]] Status {
  public:
    static Status success() { return Status(true, {}); }
    // `relativePath` as messages spell it, e.g. "\DATA\PFILE.INI".
    static Status failure(std::string relativePath) {
        return Status(false, std::move(relativePath));
    }

    bool ok() const { return ok_; }
    const std::string& failedFile() const { return failedFile_; }

  private:
    Status(bool ok, std::string file) : ok_(ok), failedFile_(std::move(file)) {}
    bool ok_;
    std::string failedFile_;
};

}  // namespace dw
