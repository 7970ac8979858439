#pragma once
// A scratch installation and the surroundings of one run of doorwarden: standard input, the
// two output streams, the fixed clock and a lock that can be held by "another copy".

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "support/tempinstall.h"
#include "userdb/userdbfixture.h"

namespace dw::test {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

class CliFixture {
  public:
    // The files doorwarden may change, with the installation's starting content.
    static constexpr InstallFile kWatched[] = {
        InstallFile::UserNames, InstallFile::Passwords,      InstallFile::Admins,
        InstallFile::Disabled,  InstallFile::CanChange,      InstallFile::MustChange,
        InstallFile::Repair,    InstallFile::AdminLog,       InstallFile::LockerLog,
        InstallFile::ErrorLog,  InstallFile::AskForPassword, InstallFile::LockerEnabled,
        InstallFile::Welcome,   InstallFile::ConfirmDelete,
    };

    // An installation: dir.ini beside the data folder.
    CliFixture() { install.write(InstallFile::DirIni, install.dir().text() + "\r\n"); }

    CliRun run(std::vector<std::string> args, const std::string& input = "",
               bool errIsTerminal = false) {
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        if (outputFails) out.setstate(std::ios::badbit);  // as a full disk or a closed pipe
        cli::Environment env{in,
                             out,
                             err,
                             fileLayer != nullptr ? *fileLayer : files,
                             clock,
                             [this](const InstallDir&) { return lock(); },
                             install.root(),
                             inIsTerminal,
                             errIsTerminal,
                             [this](std::string_view prompt) { return typeHidden(prompt); },
                             collationLocale,
                             [this](const InstallDir& dir) {
                                 return realLock ? cli::holderOfInstallationLock(dir)
                                                 : lockHolderName;
                             }};
        env.changeLockWait = changeLockWait;
        const int status = cli::run(args, env);
        return {status, out.str(), err.str()};
    }

    // The content of every watched file ("" when missing).
    std::map<InstallFile, std::string> snapshot() const {
        std::map<InstallFile, std::string> contents;
        for (InstallFile file : kWatched) contents[file] = install.read(file);
        return contents;
    }

    TempInstall install;
    RealFileSystem files;
    FileSystem* fileLayer = nullptr;  // a file layer of the test's own instead of `files`
    FixedClock clock;
    bool anotherCopyHoldsTheLock = false;
    bool lockUnavailable = false;  // no lock can be taken at all
    // Set to take the real installation lock instead of the fake one.
    cli::InstallationLocker realLock;
    int locksTaken = 0;
    // A terminal on standard input: what is typed at each hidden prompt, in turn; the prompts
    // asked are kept.
    bool inIsTerminal = false;
    std::vector<std::string> typedAtPrompts;
    std::vector<std::string> promptsAsked;
    std::string collationLocale = "en_US";
    bool outputFails = false;                   // standard output takes nothing
    std::optional<std::string> lockHolderName;  // the program another copy's lock is told as
    std::chrono::milliseconds changeLockWait = kChangeLockWait;

  private:
    std::optional<std::string> typeHidden(std::string_view prompt) {
        promptsAsked.emplace_back(prompt);
        if (promptsAsked.size() > typedAtPrompts.size()) return std::nullopt;
        return typedAtPrompts[promptsAsked.size() - 1];
    }

    class FakeLock final : public SingleInstance {
      public:
        explicit FakeLock(bool taken) : taken_(taken) {}
        bool anotherCopyRunning() override { return taken_; }

      private:
        bool taken_;
    };
    std::unique_ptr<SingleInstance> lock() {
        ++locksTaken;
        if (realLock) return realLock(install.dir());
        if (lockUnavailable) return nullptr;
        return std::make_unique<FakeLock>(anotherCopyHoldsTheLock);
    }
};

}  // namespace dw::test
