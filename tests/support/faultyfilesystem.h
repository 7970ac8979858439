#pragma once
// A file system that fails one chosen operation and passes every other one to the real one.
// Each openRead, openWrite, write, commit, remove, rename, renameNoReplace, appendNoLink,
// linkOrCopy, syncDirectory and createDirectories counts as one operation; the failing one does
// nothing at all, except a write when failing writes are made short (below). Questions (exists,
// isLink, isReadOnly, canCreateIn, resolveLinks) are not counted and never fail. It gives no
// reason for a failure (the base class's empty failureReason), so that messages read as they do
// without one.

#include "platform/filesystem.h"

namespace dw::test {

class FaultyFileSystem final : public FileSystem {
  public:
    // Fails the `n`th operation counted from now (1 = the next one); 0 fails none.
    void failOperation(long n);
    // Operations counted since the last failOperation().
    long operations() const { return operations_; }
    // Whether the chosen operation was reached (and so failed).
    bool faultInjected() const { return injected_; }
    // From now on a failing write first hands on the first half of its bytes, as a disk that
    // fills up part-way through a write does.
    void makeFailingWritesShort() { shortWrites_ = true; }
    // A disk that fills up: from the `n`th operation counted from now on, every operation that
    // needs space fails (making a file, writing, flushing, linking or copying, making a
    // folder); reading, removing, renaming and cutting a file back still work. 0 never fills.
    void fillDiskAt(long n);
    bool failingWritesAreShort() const { return shortWrites_; }

    std::unique_ptr<std::istream> openRead(const Path& file) override;
    std::unique_ptr<OutputFile> openWrite(const Path& file, WriteMode mode) override;
    bool exists(const Path& file) override { return real_.exists(file); }
    bool remove(const Path& file) override;
    bool rename(const Path& from, const Path& to) override;
    bool linkOrCopy(const Path& from, const Path& to) override;
    bool syncDirectory(const Path& directory) override;
    bool createDirectories(const Path& directory) override;
    bool isReadOnly(const Path& file) override { return real_.isReadOnly(file); }
    bool canCreateIn(const Path& directory) override { return real_.canCreateIn(directory); }
    Path resolveLinks(const Path& file) override { return real_.resolveLinks(file); }
    bool isSomethingElse(const Path& file) override { return real_.isSomethingElse(file); }
    // Not counted: cutting a file back is how a change is undone, and needs no space.
    std::optional<std::uintmax_t> sizeOf(const Path& file) override { return real_.sizeOf(file); }
    bool cutTo(const Path& file, std::uintmax_t length) override {
        return real_.cutTo(file, length);
    }
    bool cutToNoLink(const Path& file, std::uintmax_t length) override {
        return real_.cutToNoLink(file, length);
    }
    bool isLink(const Path& file) override { return real_.isLink(file); }
    bool renameNoReplace(const Path& from, const Path& to) override;
    // One operation, which needs space: when it fails, nothing is appended.
    bool appendNoLink(const Path& file, std::string_view bytes) override;
    LockAttempt lockChanges(const Path& file, LockMode mode,
                            std::chrono::milliseconds wait) override {
        return real_.lockChanges(file, mode, wait);
    }

    // True when this operation is the one to fail; counts it either way.
    enum class Needs { Nothing, Space };
    bool nextFails(Needs needs = Needs::Nothing);

  private:
    RealFileSystem real_;
    long failAt_ = 0;
    long fullFrom_ = 0;
    long operations_ = 0;
    bool injected_ = false;
    bool shortWrites_ = false;
};

}  // namespace dw::test
