#pragma once
// Journals as a member of the installation's group could leave them: someone who may write
// anything in data and logs, and nothing else. Each comes with a scene: an installation with
// its files, and a file outside it that recovery must never touch. The journals of the first
// form are the tries that once made recovery empty, remove or replace any file; those of the
// present form are sealed, so that it is the lines themselves that are refused.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/installfiles.h"
#include "support/tempinstall.h"
#include "support/testsystem.h"
#include "userdb/changejournal.h"
#include "userdb/journaltext.h"
#include "userdb/recovery.h"

namespace dw::test {

// An installation with two users, its preferences and a log, and a file beside it.
class HostileScene {
  public:
    explicit HostileScene(const TempInstall& installation) : install(installation) {
        install.write(InstallFile::DirIni, install.dir().text() + "\r\n");
        install.write(InstallFile::UserNames, crlf({"ann", "bob"}));
        install.write(InstallFile::Passwords, crlf({"ANN\xB5"
                                                    "0",
                                                    "BOB\xB5"
                                                    "0"}));
        install.write(InstallFile::Admins, crlf({"ann"}));
        install.write("data/aprefs.old", crlf({"an older generation"}));
        install.write(InstallFile::AskForPassword, " 0 \r\n");
        install.write(InstallFile::AdminLog, crlf({"12-07-1999   14:05:09   - Opened."}));
        install.write("data/evil", "a member's file\r\n");
        outside.write("sentinel.txt", kSentinel);
    }

    // The file outside the installation, by its absolute path, and by a path relative to the
    // working directory ("../../tmp/...").
    std::filesystem::path sentinel() const { return outside.root() / "sentinel.txt"; }
    std::string sentinelFromHere() const {
        return sentinel().lexically_relative(std::filesystem::current_path()).string();
    }
    std::string inData(const std::string& name) const {
        return (install.root() / "data" / name).string();
    }
    void linkInData(const std::string& name, const std::filesystem::path& to) const {
        std::filesystem::remove(install.root() / "data" / name);
        std::filesystem::create_symlink(to, install.root() / "data" / name);
    }

    // Every entry of data and logs but the change lock: a link as where it leads, a file by
    // its bytes.
    std::map<std::string, std::string> entries() const {
        std::map<std::string, std::string> found;
        for (const char* directory : {"data", "logs"}) {
            for (const auto& entry :
                 std::filesystem::directory_iterator(install.root() / directory)) {
                const std::string name =
                    std::string(directory) + "/" + entry.path().filename().string();
                if (name == "data/change.lck") continue;
                found[name] = entry.is_symlink()
                                  ? "-> " + std::filesystem::read_symlink(entry.path()).string()
                                  : install.read(name);
            }
        }
        return found;
    }

    static constexpr std::string_view kSentinel = "not the installation's\r\n";
    const TempInstall& install;
    TempInstall outside;
};

struct HostileJournal {
    const char* name;
    // The journal's bytes in this scene.
    std::function<std::string(const HostileScene&)> bytes;
    // What else its writer did, after the journal was written.
    std::function<void(const HostileScene&)> prepare;
    JournalProblem problem = JournalProblem::NotAJournal;
    bool needsLinks = false;  // skipped where the tests make no symbolic links (Windows)
};

inline std::string firstForm(const std::string& lines) {
    return "doorwarden change journal 1\r\n" + lines;
}

// A whole journal of this program's own: an append to usernams.ini, cut back to "ann".
inline std::string appendToNames() {
    return sealedJournalOf("cut\tfile\t\\data\\usernams.ini\t5\r\n");
}

inline std::vector<HostileJournal> hostileJournals() {
    using S = const HostileScene&;
    const auto none = [](S) {};
    return {
        {"first form: cut any file to nothing",
         [](S s) { return firstForm("cut\t0\t" + s.sentinel().string() + "\r\n"); }, none},
        {"first form: remove any file",
         [](S s) { return firstForm("remove\t" + s.sentinel().string() + "\r\n"); }, none},
        {"first form: remove any file as the log",
         [](S s) { return firstForm("logremove\t" + s.sentinel().string() + "\r\n"); }, none},
        {"first form: put a member's file over any file",
         [](S s) {
             return firstForm("putback\t" + s.sentinel().string() + "\t" + s.inData("evil") +
                              "\t\t\r\n");
         },
         none},
        {"first form: cut any file as the log of a finished change",
         [](S s) { return firstForm("logcut\t0\t" + s.sentinel().string() + "\r\ndone\r\n"); },
         none},
        {"first form: drop any file as the kept copy of a finished change",
         [](S s) {
             return firstForm("putback\t" + s.inData("aprefs.ini") + "\t" + s.sentinel().string() +
                              "\t\t\r\ndone\r\n");
         },
         none},
        {"first form: a path from the working directory",
         [](S s) { return firstForm("cut\t0\t" + s.sentinelFromHere() + "\r\n"); }, none},
        {"first form: a NUL that cuts a temporary's name to the file's own",
         [](S s) { return firstForm("remove\t" + s.inData("usernams.ini") + "%00\r\n"); }, none},
        {"first form: a data file made a link to any file",
         [](S s) { return firstForm("cut\t0\t" + s.inData("usernams.ini") + "\r\n"); },
         [](S s) { s.linkInData("usernams.ini", s.sentinel()); }, JournalProblem::NotAJournal,
         true},
        {"empty", [](S) { return std::string(); }, none},
        {"garbage", [](S) { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); }, none},
        {"NUL-filled", [](S) { return std::string(4096, '\0'); }, none},
        {"cut off", [](S) { return appendToNames().substr(0, appendToNames().size() - 3); }, none},
        {"unsealed",
         [](S) { return std::string(kJournalHeader) + "cut\tfile\t\\data\\usernams.ini\t5\r\n"; },
         none},
        {"larger than any journal", [](S) { return std::string(); },
         [](S s) {
             std::filesystem::resize_file(s.install.root() / "data/change.jnl",
                                          kMaxJournalSize + 1);
         },
         JournalProblem::TooLarge},
        {"a directory", [](S) { return std::string(); },
         [](S s) {
             std::filesystem::remove(s.install.root() / "data/change.jnl");
             std::filesystem::create_directory(s.install.root() / "data/change.jnl");
         },
         JournalProblem::NotAFile},
        {"a link to a journal outside", [](S) { return std::string(); },
         [](S s) {
             s.outside.write("journal", appendToNames());
             s.linkInData("change.jnl", s.outside.root() / "journal");
         },
         JournalProblem::NotAFile, true},
        {"an absolute path",
         [](S s) { return sealedJournalOf("cut\tfile\t" + s.sentinel().string() + "\t0\r\n"); },
         none},
        {"a path from the working directory",
         [](S s) { return sealedJournalOf("remove\tfile\t" + s.sentinelFromHere() + "\r\n"); },
         none},
        {"a path out of the data directory",
         [](S) { return sealedJournalOf("remove\tfile\t\\data\\..\\..\\sentinel.txt\r\n"); }, none},
        {"a file of the installation that no change writes",
         [](S) { return sealedJournalOf("remove\tfile\t\\dir.ini\r\n"); }, none},
        {"a kept copy named beside the file",
         [](S s) {
             return sealedJournalOf("putback\tfile\t\\data\\aprefs.ini\tnone\t" + s.inData("evil") +
                                    "\r\n");
         },
         none},
        {"a data file made a link since the change began", [](S) { return appendToNames(); },
         [](S s) { s.linkInData("usernams.ini", s.sentinel()); }, JournalProblem::LinkAppeared,
         true},
        {"a kept copy that is a link",
         [](S) { return sealedJournalOf("putback\tfile\t\\data\\aprefs.ini\tnone\r\n"); },
         [](S s) { s.linkInData("aprefs.ini.undo", s.sentinel()); }, JournalProblem::LinkAppeared,
         true},
        {"a log made a link, for a finished change",
         [](S) { return sealedJournalOf("logcut\tfile\t\\logs\\admin.txt\t0\r\n", true); },
         [](S s) {
             std::filesystem::remove(s.install.root() / "logs/admin.txt");
             std::filesystem::create_symlink(s.sentinel(), s.install.root() / "logs/admin.txt");
         },
         JournalProblem::LinkAppeared, true},
    };
}

}  // namespace dw::test
