#include "userdb/userchange.h"

#include <algorithm>

#include "platform/wholefile.h"
#include "userdb/saferewrite.h"

namespace dw {
namespace {

Status unwritable(InstallFile file) {
    return Status::failure(file, FileOperation::Write);
}

}  // namespace

UserChange::UserChange(UserDatabase& database) : database_(database), files_(database.files()) {}

UserChange::~UserChange() {
    if (state_ == State::Writing) {
        (void)undo(Status::failure(InstallFile::UserNames, FileOperation::Write));
    }
}

Path UserChange::journalPath() const {
    return database_.dir().resolve(openedPath(InstallFile::ChangeJournal));
}

Status UserChange::prepare(UserFile file, Presence presence, Writing writing) {
    if (Status status = database_.checkReplaceable(file, presence == Presence::MustExist);
        !status.ok()) {
        return status;
    }
    return plan(installFile(file), database_.pathOf(file), writing);
}

Status UserChange::prepare(InstallFile file, Presence presence, Writing writing) {
    const Path path = database_.dir().resolve(openedPath(file));
    const Path target = files_.resolveLinks(path);
    if (!files_.exists(target)) {
        if (presence == Presence::MustExist) return Status::failure(file, FileOperation::Read);
    } else {
        if (files_.isSomethingElse(target)) return Status::failure(file, FileOperation::Read);
        if (files_.isReadOnly(target)) return unwritable(file);
    }
    const Path directory = target.parent_path();
    if (!files_.exists(directory) || !files_.canCreateIn(directory)) return unwritable(file);
    return plan(file, path, writing);
}

Status UserChange::plan(InstallFile file, const Path& path, Writing writing) {
    // A journal naming any other file would be set aside, not undone, by the next program.
    if (!journalMayName(file)) return unwritable(file);
    // A file that a step reads and cannot be opened now would stop the change half-way; a
    // file replaced whole is never read.
    if (writing != Writing::Replace && files_.exists(path) && !files_.openRead(path)) {
        return Status::failure(file, FileOperation::Read);
    }
    const bool planned = std::any_of(planned_.begin(), planned_.end(),
                                     [file](const Planned& p) { return p.file == file; });
    if (!planned) planned_.push_back({file, path, writing});
    return Status::success();
}

Status UserChange::step(UserFile file, const std::function<Status()>& change) {
    return step(installFile(file), change);
}

Status UserChange::step(InstallFile file, const std::function<Status()>& change) {
    // A change that failed, or was undone, writes nothing more.
    if (state_ == State::Ended) return unwritable(file);
    if (state_ == State::Preparing) {
        if (Status status = begin(); !status.ok()) return status;
    }
    const Status status = change();
    if (status.ok()) return status;
    return undo(status);
}

// Names what the undo of one file needs. A rewritten file will be kept under a second name;
// whatever stands under that name now is left over from something else and goes first.
Status UserChange::planUndo(JournalEntry& entry, const Planned& planned) {
    entry.file = planned.file;
    // Recorded, so that an undo never follows a link this change did not go through.
    entry.wasLink = files_.isLink(planned.path);
    const Path target = files_.resolveLinks(planned.path);
    if (!files_.exists(target)) {
        entry.undo = JournalEntry::Undo::Remove;
        return Status::success();
    }
    if (planned.writing == Writing::Append) {
        const auto length = files_.sizeOf(target);
        if (!length) return Status::failure(planned.file, FileOperation::Read);
        entry.undo = JournalEntry::Undo::CutBack;
        entry.length = *length;
        return Status::success();
    }
    entry.undo = JournalEntry::Undo::PutBack;
    entry.old = JournalEntry::Old::None;
    if (planned.writing == Writing::Rewrite) {
        const bool hasOld = files_.exists(rewriteCompanion(target, ".old"));
        entry.old = hasOld ? JournalEntry::Old::Kept : JournalEntry::Old::Made;
    }
    const UndoNames names = undoNamesOf(files_, database_.dir(), entry);
    const bool cleared = files_.remove(names.kept) &&
                         (names.keptPrevious.empty() || files_.remove(names.keptPrevious));
    return cleared ? Status::success() : unwritable(planned.file);
}

// After the journal: a second name for each file to be replaced, and for its X.old. A journal
// whose kept copy was never made says that its file was never touched.
Status UserChange::keepCopies() {
    for (std::size_t i = 0; i < journal_.files.size(); ++i) {
        const JournalEntry& entry = journal_.files[i];
        if (entry.undo != JournalEntry::Undo::PutBack) continue;
        const UndoNames names = undoNamesOf(files_, database_.dir(), entry);
        const bool kept =
            files_.linkOrCopy(names.target, names.kept) &&
            (names.keptPrevious.empty() || files_.linkOrCopy(names.previous, names.keptPrevious));
        if (!kept) return undo(unwritable(planned_[i].file));
    }
    return Status::success();
}

// The change lock, taken alone: a change is never made without it.
Status UserChange::lock() {
    lock_ = files_.lockChanges(database_.dir().resolve(openedPath(InstallFile::ChangeLock)),
                               LockMode::Exclusive, kChangeLockWait);
    if (lock_->taken()) return Status::success();
    const Status refused =
        Status::lockRefused(InstallFile::ChangeLock, lock_->refusal(), lock_->reason());
    lock_.reset();
    return refused;
}

// Before the first write: the lock, the journal, written whole and flushed, then the kept
// copies.
Status UserChange::begin() {
    state_ = State::Ended;  // until the journal stands, a failure has nothing to undo
    const Path journal = journalPath();
    if (Status status = lock(); !status.ok()) return status;
    // A journal left by a change that was stopped is dealt with first (recovery.h).
    if (files_.exists(journal) || files_.isLink(journal)) {
        lock_.reset();
        return unwritable(InstallFile::ChangeJournal);
    }
    journal_ = Journal{};
    for (const Planned& planned : planned_) {
        JournalEntry entry;
        if (Status status = planUndo(entry, planned); !status.ok()) {
            lock_.reset();
            return status;
        }
        journal_.files.push_back(entry);
    }
    // Only a change with log lines appends to the administration log. One without leaves it
    // alone, or replaces it as a file of its own (a clearing): cutting it back to its old length
    // once the change stands would spoil it.
    if (!messages_.empty()) {
        JournalEntry log;
        log.file = InstallFile::AdminLog;
        const Path logPath = database_.dir().resolve(relativePath(LogFile::Admin));
        log.wasLink = files_.isLink(logPath);
        const auto logLength = files_.sizeOf(files_.resolveLinks(logPath));
        log.undo = logLength ? JournalEntry::Undo::CutBack : JournalEntry::Undo::Remove;
        log.length = logLength.value_or(0);
        journal_.log = log;
    }
    journal_.messages = messages_;
    const std::string text = encodeJournal(journal_);
    // The name itself is written, never what a link planted there leads to. Whoever may change
    // the user files may finish or undo the change, so the journal is theirs to read as well.
    const Path names = database_.pathOf(UserFile::Names);
    const CopyPermissions likeTheUserFiles =
        files_.exists(names) ? CopyPermissions{names, 0}
                             : CopyPermissions{journal.parent_path(), 0111};  // no x bits
    if (text.size() + kJournalDoneLine.size() > kMaxJournalSize ||
        !replaceWholeFileAt(files_, journal, text, likeTheUserFiles)) {
        lock_.reset();
        return unwritable(InstallFile::ChangeJournal);
    }
    state_ = State::Writing;
    return keepCopies();
}

Status UserChange::undo(const Status& failure) {
    const bool allBack = undoJournal(files_, database_.dir(), journal_) &&
                         syncJournalDirectories(files_, database_.dir(), journal_);
    // A journal whose undo failed stays, so that the next start tries again.
    if (allBack) end();
    state_ = State::Ended;
    lock_.reset();
    return allBack ? failure : failure.leavingFilesChanged();
}

// The kept copies go first: a journal is removed only once nothing of the change is left, so
// that whatever the clearing up leaves is cleared up by the next program to start.
void UserChange::end() {
    if (!dropKeptCopies(files_, database_.dir(), journal_)) return;
    const Path journal = journalPath();
    if (files_.remove(journal)) (void)files_.syncDirectory(journal.parent_path());
}

Status UserChange::finish(EventLogs& logs) {
    return finish(&logs);
}

Status UserChange::finish() {
    return finish(nullptr);
}

Status UserChange::finish(EventLogs* logs) {
    const auto writeLog = [&] {
        return messages_.empty() ||
               (logs != nullptr && logs->AppendLogLines(LogFile::Admin, messages_));
    };
    if (state_ != State::Writing) {
        state_ = State::Ended;
        return changeMade(writeLog());
    }
    // Every step is written: from here on the change stands, whatever stops the program. The
    // line goes into the journal itself, never where a link planted at its name leads.
    if (!files_.appendNoLink(journalPath(), kJournalDoneLine)) {
        return undo(unwritable(InstallFile::ChangeJournal));
    }
    const bool logged = writeLog();
    end();
    state_ = State::Ended;
    lock_.reset();
    return changeMade(logged);
}

}  // namespace dw
