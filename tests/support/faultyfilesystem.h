#pragma once
// A file system that fails one chosen operation and passes every other one to the real one.
// Each openRead, openWrite, write, commit, remove, rename, linkOrCopy, syncDirectory and
// createDirectories counts as one operation; the failing one does nothing at all.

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

    std::unique_ptr<std::istream> openRead(const Path& file) override;
    std::unique_ptr<OutputFile> openWrite(const Path& file, WriteMode mode) override;
    bool exists(const Path& file) override { return real_.exists(file); }
    bool remove(const Path& file) override;
    bool rename(const Path& from, const Path& to) override;
    bool linkOrCopy(const Path& from, const Path& to) override;
    bool syncDirectory(const Path& directory) override;
    bool createDirectories(const Path& directory) override;
    bool isReadOnly(const Path& file) override { return real_.isReadOnly(file); }

    // True when this operation is the one to fail; counts it either way.
    bool nextFails();

  private:
    RealFileSystem real_;
    long failAt_ = 0;
    long operations_ = 0;
    bool injected_ = false;
};

}  // namespace dw::test
