#pragma once
// The state shared by every window of one run.

#include <string>

#include "platform/installdir.h"

namespace dw {

struct Session {
    explicit Session(InstallDir dir) : installDir(std::move(dir)) {}

    InstallDir installDir;
    // The confirm-on-delete preference in memory: empty until start-up or the Preferences
    // dialog sets it. Only the value "0" turns the question before a deletion off.
    std::string confirmOnDelete;
    // The user being opened, deleted or added.
    std::string currentUser;

    bool confirmsDeletion() const { return confirmOnDelete != "0"; }
};

}  // namespace dw
