#pragma once
// The result of an operation on the installation's files: success, or which file failed and
// how. failureText() turns a failure into the message the windows show.

#include <string>

#include "platform/installfiles.h"

namespace dw {

enum class FileOperation {
    Read,    // the file could not be opened or read
    Write,   // the file could not be written or replaced
    Create,  // a missing file could not be created
};

class [[nodiscard]] Status {
  public:
    static Status success() { return Status(true, InstallFile::DirIni, FileOperation::Read); }
    static Status failure(InstallFile file, FileOperation operation) {
        return Status(false, file, operation);
    }

    bool ok() const { return ok_; }
    // Meaningful only for a failure.
    InstallFile file() const { return file_; }
    FileOperation operation() const { return operation_; }
    // The failed file as messages spell it ("\DATA\PFILE.INI"); empty on success.
    std::string failedFile() const { return ok_ ? std::string() : messagePath(file_); }

  private:
    Status(bool ok, InstallFile file, FileOperation operation)
        : ok_(ok), file_(file), operation_(operation) {}
    bool ok_;
    InstallFile file_;
    FileOperation operation_;
};

}  // namespace dw
