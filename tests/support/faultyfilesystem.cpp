/*
 * Wraps the real file system so that a test can make one chosen operation fail, or make every
 * space-needing operation fail from some point on, as a full disk would. Each counted call first
 * asks nextFails(), which advances the shared counter and decides. Files opened for writing come
 * back wrapped in FaultyOutputFile, so their writes and commits draw on the same counter as the
 * file system's own calls. failOperation() and fillDiskAt() each clear the other's setting and
 * restart the count, so only one fault plan is active at a time.
 */
#include "support/faultyfilesystem.h"

namespace dw::test {
namespace {

class FaultyOutputFile final : public OutputFile {
  public:
    FaultyOutputFile(std::unique_ptr<OutputFile> real, FaultyFileSystem& owner)
        : real_(std::move(real)), owner_(owner) {}

    bool write(std::string_view bytes) override {
        // After a failed commit has dropped the real file, later writes fail without being
        // counted.
        if (!real_) return false;
        if (!owner_.nextFails(FaultyFileSystem::Needs::Space)) return real_->write(bytes);
        // Hands on half the bytes, rounded down: 10 bytes write 5, and a single byte writes
        // nothing.
        if (owner_.failingWritesAreShort()) (void)real_->write(bytes.substr(0, bytes.size() / 2));
        return false;
    }
    bool commit() override {
        // A failed commit still closes the file, as a real one does, without making the
        // buffered bytes durable; an appended file is then cut back to its old end.
        if (owner_.nextFails(FaultyFileSystem::Needs::Space)) {
            real_.reset();
            return false;
        }
        // The operation is counted before this check, so a commit on a file already dropped still
        // advances the counter.
        return real_ && real_->commit();
    }

    // Copying attributes or permissions is not counted and is never made to fail.
    bool keepAttributesOf(const Path& original) override {
        return real_ && real_->keepAttributesOf(original);
    }
    bool keepPermissionsOf(const Path& original, unsigned withheld) override {
        return real_ && real_->keepPermissionsOf(original, withheld);
    }

  private:
    // Reset to null by a failed commit; every later call then fails.
    std::unique_ptr<OutputFile> real_;
    // A reference, so a wrapped file must not outlive the FaultyFileSystem that made it.
    FaultyFileSystem& owner_;
};

}  // namespace

void FaultyFileSystem::failOperation(long n) {
    failAt_ = n;
    fullFrom_ = 0;
    operations_ = 0;
    injected_ = false;
}

void FaultyFileSystem::fillDiskAt(long n) {
    failAt_ = 0;
    fullFrom_ = n;
    operations_ = 0;
    injected_ = false;
}

bool FaultyFileSystem::nextFails(Needs needs) {
    ++operations_;
    // The full-disk test comes first. With fillDiskAt(2), a read counts 1 and passes, an openWrite
    // counts 2 and fails, and a rename counting 3 passes because it needs no space.
    if (fullFrom_ > 0 && operations_ >= fullFrom_ && needs == Needs::Space) {
        injected_ = true;
        return true;
    }
    // Only the exact count fails. After failOperation(3), an openWrite, a write and then a commit
    // make the commit fail.
    if (failAt_ == 0 || operations_ != failAt_) return false;
    injected_ = true;
    return true;
}

std::unique_ptr<std::istream> FaultyFileSystem::openRead(const Path& file) {
    // Counted as needing nothing, so reading still works on a full disk.
    return nextFails() ? nullptr : real_.openRead(file);
}

std::unique_ptr<OutputFile> FaultyFileSystem::openWrite(const Path& file, WriteMode mode) {
    // Counted before the real open is tried; if the real open then fails, no fault is recorded.
    if (nextFails(Needs::Space)) return nullptr;
    auto real = real_.openWrite(file, mode);
    if (!real) return nullptr;
    return std::make_unique<FaultyOutputFile>(std::move(real), *this);
}

bool FaultyFileSystem::remove(const Path& file) {
    // When the fault fires, short-circuiting skips the real call, so the file system is left
    // untouched.
    return !nextFails() && real_.remove(file);
}

bool FaultyFileSystem::rename(const Path& from, const Path& to) {
    return !nextFails() && real_.rename(from, to);
}

bool FaultyFileSystem::renameNoReplace(const Path& from, const Path& to) {
    return !nextFails() && real_.renameNoReplace(from, to);
}

bool FaultyFileSystem::appendNoLink(const Path& file, std::string_view bytes) {
    return !nextFails(Needs::Space) && real_.appendNoLink(file, bytes);
}

bool FaultyFileSystem::linkOrCopy(const Path& from, const Path& to) {
    return !nextFails(Needs::Space) && real_.linkOrCopy(from, to);
}

bool FaultyFileSystem::syncDirectory(const Path& directory) {
    return !nextFails() && real_.syncDirectory(directory);
}

bool FaultyFileSystem::createDirectories(const Path& directory) {
    return !nextFails(Needs::Space) && real_.createDirectories(directory);
}

}  // namespace dw::test
