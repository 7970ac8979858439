#pragma once
// The result of an operation on the installation's files: success, or which file failed and
// how. failureText() turns a failure into the message the windows show. A user change that was
// made in full but whose administration-log line could not be written is a success that says
// so; a failed change says whether it could put back the files it had already changed.

#include <string>
#include <utility>

#include "platform/changelock.h"
#include "platform/filefailure.h"
#include "platform/installfiles.h"

namespace dw {

enum class FileOperation {
    Read,    // the file could not be opened or read
    Write,   // the file could not be written or replaced
    Create,  // a missing file could not be created
    Lock,    // the change lock could not be taken on the file: lockRefusal() says why
};

class [[nodiscard]] Status {
  public:
    static Status success() { return Status(true, InstallFile::DirIni, FileOperation::Read); }
    // The change stands in every file; only its line in the administration log is missing.
    static Status successWithoutLog() {
        Status status = success();
        status.logWritten_ = false;
        return status;
    }
    static Status failure(InstallFile file, FileOperation operation) {
        return Status(false, file, operation);
    }
    // The lock on `file` was refused; `reason` is the system's own words, if it gave any.
    static Status lockRefused(InstallFile file, LockRefusal refusal, std::string reason) {
        Status status(false, file, FileOperation::Lock);
        status.lockRefusal_ = refusal;
        status.reason_ = std::move(reason);
        return status;
    }
    // This failure, met after some files were changed that could not all be put back.
    Status leavingFilesChanged() const {
        Status status = *this;
        status.partlyChanged_ = true;
        return status;
    }
    // This failure with the system's reason for it (FileSystem::failureReason), e.g.
    // "permission denied"; an empty reason adds nothing.
    Status because(FileFailure cause) const {
        Status status = *this;
        if (!ok_) status.cause_ = std::move(cause);
        return status;
    }

    bool ok() const { return ok_; }
    // False for a change made without its administration-log line.
    bool logWritten() const { return logWritten_; }
    // For a failure: whether files changed before it still hold the change. A user change puts
    // every file back when it fails, so this is only true when putting one back failed too.
    bool leftPartlyChanged() const { return partlyChanged_; }
    // Meaningful only for a failure.
    InstallFile file() const { return file_; }
    FileOperation operation() const { return operation_; }
    // For a failure to lock: why, and the system's words for it ("" when none).
    LockRefusal lockRefusal() const { return lockRefusal_; }
    const std::string& reason() const { return reason_; }
    // The failed file as messages spell it ("\DATA\PFILE.INI"); empty on success.
    std::string failedFile() const { return ok_ ? std::string() : messagePath(file_); }
    // Why the system failed it; no reason when not known.
    const FileFailure& cause() const { return cause_; }

  private:
    Status(bool ok, InstallFile file, FileOperation operation)
        : ok_(ok), file_(file), operation_(operation) {}
    bool ok_;
    InstallFile file_;
    FileOperation operation_;
    bool logWritten_ = true;
    bool partlyChanged_ = false;
    LockRefusal lockRefusal_ = LockRefusal::Failed;
    std::string reason_;
    FileFailure cause_;
};

}  // namespace dw
