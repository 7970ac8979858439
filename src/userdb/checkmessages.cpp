// The words of the database check: its findings, their titles and its stages.
#include "userdb/checkdatabase.h"

namespace dw {

// NoAdministrators and NoUsers are information; CheckDatabase ignores whatever is answered to
// them.
bool isQuestion(FindingKind kind) {
    return kind == FindingKind::NoPasswordEntry || kind == FindingKind::NameTooLong ||
           kind == FindingKind::OrphanEntry;
}

// Each question is returned without its closing question: NameTooLong for "BOB" gives "The user
// 'BOB' has a login name that is too long."
std::string findingStatement(const Finding& finding, std::string_view fileShown) {
    switch (finding.kind) {
        case FindingKind::NoPasswordEntry:
            return "The user '" + finding.name + "' does not have an entry in your password file.";
        case FindingKind::NameTooLong:
            return "The user '" + finding.name + "' has a login name that is too long.";
        case FindingKind::OrphanEntry:
            // An empty fileShown falls back to messagePath(finding.file); any other value is shown
            // exactly as given.
            return "The file " +
                   (fileShown.empty() ? messagePath(finding.file) : std::string(fileShown)) +
                   " has an entry for '" + finding.name + "', who is not a user.";
        case FindingKind::NoAdministrators:
        case FindingKind::NoUsers:
            break;
    }
    // Only the two information kinds reach this point. Having no question to drop, they return
    // their full text, and neither names a file.
    return findingText(finding);
}

std::string findingText(const Finding& finding, std::string_view fileShown) {
    switch (finding.kind) {
        case FindingKind::NoAdministrators:
            return "You have no administrators.  This is a security risk.  Without any assigned "
                   "administrators, anybody can open Doorwarden Administration.  You should "
                   "assign an administrator as soon as you can.";
        case FindingKind::NoUsers:
            return "You have no users.  Please create at least one user, then re-run this test.";
        case FindingKind::NoPasswordEntry:
            return "The user '" + finding.name +
                   "' does not have an entry in your password file.  Would you like to delete "
                   "this user?";
        case FindingKind::NameTooLong:
            return "The user '" + finding.name +
                   "' has a login name that is too long.  Would you like to delete the user?";
        case FindingKind::OrphanEntry:
            // Reuses findingStatement so the file is spelled the same way in both texts. Two
            // spaces separate the sentences, as in the other messages.
            return findingStatement(finding, fileShown) + "  Would you like to remove this entry?";
    }
    // A value outside the enumeration gets an empty text, as it also does in findingTitle and
    // stageText.
    return {};
}

// Gives the message-box caption for a finding, paired with the text from findingText.
std::string_view findingTitle(FindingKind kind) {
    switch (kind) {
        case FindingKind::NoAdministrators:
            return "No Administrators";
        case FindingKind::NoUsers:
            return "No Users";
        case FindingKind::NoPasswordEntry:
            return "No Password Entry";
        case FindingKind::NameTooLong:
            return "Long Name";
        case FindingKind::OrphanEntry:
            return "Entry Without User";
    }
    return {};
}

// The texts are returned exactly as shown to the user, including the trailing period on the
// name-length stage.
std::string_view stageText(CheckStage stage) {
    switch (stage) {
        case CheckStage::Administrators:
            return "Checking for an administrator";
        case CheckStage::Users:
            return "Checking for a valid user";
        case CheckStage::PasswordEntries:
            return "Checking for correct username/password combos";
        case CheckStage::NameLengths:
            return "Checking for valid user name lengths.";
        case CheckStage::OrphanEntries:
            return "Checking for entries of users that do not exist";
    }
    return {};
}

}  // namespace dw
