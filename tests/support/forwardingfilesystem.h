/*
 * Passes every FileSystem operation straight to a private RealFileSystem, so that a test class can
 * derive from it and override only the calls it wants to change. Because real_ is private, a
 * derived override reaches the real file system only by calling this class's method of the same
 * name. Failure reasons are forwarded as well, so a caller sees the reason the real file system
 * recorded for its last failure. Each instance owns its own RealFileSystem, and nothing is shared
 * between instances.
 */
#pragma once
// The real file system behind a class that tests derive from to change one or two operations
// (refuse a file, record the openings) and pass every other one through unchanged.

#include "platform/filesystem.h"

namespace dw::test {

class ForwardingFileSystem : public FileSystem {
  public:
    std::unique_ptr<std::istream> openRead(const Path& file) override {
        return real_.openRead(file);
    }
    std::unique_ptr<OutputFile> openWrite(const Path& file, WriteMode mode) override {
        return real_.openWrite(file, mode);
    }
    bool exists(const Path& file) override { return real_.exists(file); }
    bool remove(const Path& file) override { return real_.remove(file); }
    bool rename(const Path& from, const Path& to) override { return real_.rename(from, to); }
    bool linkOrCopy(const Path& from, const Path& to) override {
        return real_.linkOrCopy(from, to);
    }
    bool syncDirectory(const Path& directory) override { return real_.syncDirectory(directory); }
    bool createDirectories(const Path& directory) override {
        return real_.createDirectories(directory);
    }
    bool isReadOnly(const Path& file) override { return real_.isReadOnly(file); }
    bool canCreateIn(const Path& directory) override { return real_.canCreateIn(directory); }
    Path resolveLinks(const Path& file) override { return real_.resolveLinks(file); }
    bool isSomethingElse(const Path& file) override { return real_.isSomethingElse(file); }
    std::optional<std::uintmax_t> sizeOf(const Path& file) override { return real_.sizeOf(file); }
    bool cutTo(const Path& file, std::uintmax_t length) override {
        return real_.cutTo(file, length);
    }
    LockAttempt lockChanges(const Path& file, LockMode mode,
                            std::chrono::milliseconds wait) override {
        return real_.lockChanges(file, mode, wait);
    }
    bool isLink(const Path& file) override { return real_.isLink(file); }
    bool cutToNoLink(const Path& file, std::uintmax_t length) override {
        return real_.cutToNoLink(file, length);
    }
    bool renameNoReplace(const Path& from, const Path& to) override {
        return real_.renameNoReplace(from, to);
    }
    bool appendNoLink(const Path& file, std::string_view bytes) override {
        return real_.appendNoLink(file, bytes);
    }
    // Reports only what real_ recorded. A refusal made inside a derived override without a call
    // through to real_ adds no reason here.
    FileFailure failureReason() const override { return real_.failureReason(); }
    void forgetFailure() override { real_.forgetFailure(); }

  private:
    // Private: derived classes can reach it only through the forwarding methods above.
    RealFileSystem real_;
};

}  // namespace dw::test
