#include "userdb/userchange.h"

#include <algorithm>

namespace dw {

Status UserChange::prepare(UserFile file, Presence presence) {
    if (Status status = database_.checkReplaceable(file, presence == Presence::MustExist);
        !status.ok()) {
        return status;
    }
    auto before = database_.snapshot(file);
    if (!before) return Status::failure(installFile(file), FileOperation::Read);
    kept_.emplace_back(file, std::move(*before));
    return Status::success();
}

Status UserChange::step(UserFile file, const std::function<Status()>& change) {
    // A file written by an earlier step is put back once, to what it held before the change.
    if (std::find(written_.begin(), written_.end(), file) == written_.end()) {
        written_.push_back(file);
    }
    const Status status = change();
    if (status.ok()) return status;
    return undo(status);
}

Status UserChange::undo(const Status& failure) {
    bool allBack = true;
    // The reverse of the order they were written in.
    for (auto file = written_.rbegin(); file != written_.rend(); ++file) {
        const UserDatabase::Snapshot* before = keptFor(*file);
        allBack = before != nullptr && database_.restore(*file, *before) && allBack;
    }
    written_.clear();
    return allBack ? failure : failure.leavingPartsChanged();
}

const UserDatabase::Snapshot* UserChange::keptFor(UserFile file) const {
    for (const auto& [kept, before] : kept_) {
        if (kept == file) return &before;
    }
    return nullptr;
}

}  // namespace dw
