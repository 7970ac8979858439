// The commands of the main window's menus, pictures, list and log labels.
#include <QListWidget>
#include <algorithm>

#include "logs/eventlogs.h"
#include "platform/qtext1252.h"
#include "ui/editor/newUserForm.h"
#include "ui/editor/userOpsForm.h"
#include "ui/gate/frmALock.h"
#include "ui/main/Main.h"
#include "ui/main/loglabel.h"
#include "userdb/deleteuser.h"
#include "userdb/failuretext.h"

namespace dw {

newUserForm& Main::newUserDialog() {
    if (!newUserDialog_) newUserDialog_ = std::make_unique<newUserForm>(platform_, session_, *this);
    return *newUserDialog_;
}

void Main::newCommand() {
    setLogLabelsBlue();
    setEnabled(false);
    newUserDialog().show();
}

void Main::openCommand() {
    setLogLabelsBlue();
    const std::vector<std::string> selected = selectedNames();
    if (selected.size() > 1) {
        platform_.messages.warn(QStringLiteral("Please open only one user at a time."),
                                QStringLiteral("Error"));
        return;
    }
    if (selected.empty()) {
        platform_.messages.warn(QStringLiteral("Please select somebody first."),
                                QStringLiteral("Nobody Selected"));
        return;
    }
    session_.currentUser = selected.front();
    if (!userOpsDialog_) userOpsDialog_ = std::make_unique<userOpsForm>(platform_, session_, *this);
    setEnabled(false);
    userOpsDialog_->show();
}

void Main::deleteCommand() {
    setLogLabelsBlue();
    // The selection as it is now: the list is not reloaded until every name has been handled.
    const std::vector<std::string> selected = selectedNames();
    if (selected.empty()) {
        platform_.messages.warn(QStringLiteral("Please select somebody first."),
                                QStringLiteral("Nobody Selected"));
        return;
    }
    EventLogs logs(platform_.files, session_.installDir, platform_.clock);
    for (const std::string& name : selected) {
        session_.currentUser = name;
        if (session_.confirmsDeletion()) {
            const MessageAnswer answer =
                platform_.messages.show({QStringLiteral("Are you sure you want to delete ") +
                                             fromCp1252(name) + QStringLiteral("?"),
                                         QStringLiteral("Delete User"), MessageIcon::Exclamation,
                                         MessageButtons::YesNo, MessageAnswer::No});
            if (answer != MessageAnswer::Yes) break;
        }
        Status status = DeleteUser(users_, logs, name);
        if (status.ok()) status = users_.removeName(UserFile::Repair, name);
        if (!status.ok()) {
            // Going on would leave more users half deleted.
            platform_.messages.warn(
                fromCp1252(failureText(status, session_.installDir, Consequence::DeletionStopped)));
            break;
        }
    }
    reload();
}

std::vector<std::string> Main::selectedNames() const {
    std::vector<int> rows;
    for (const QModelIndex& index : userList_->selectionModel()->selectedIndexes()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (int row : rows) names.push_back(entryBytes_.at(static_cast<std::size_t>(row)));
    return names;
}

void Main::backupCommand() {
    // The Backup dialog opens here; it disables this window itself.
}

void Main::restoreCommand() {
    // The Restore dialog opens here; it disables this window itself.
}

void Main::checkDatabaseCommand() {
    // The Check Database dialog opens here, with this window disabled first.
}

void Main::viewLoginEvents() {
    logLabels_[0]->setHighlighted(false);
    viewTextFile(openedPath(InstallFile::LockerLog));
}

void Main::viewAdminLog() {
    logLabels_[1]->setHighlighted(false);
    viewTextFile(openedPath(InstallFile::AdminLog));
}

void Main::viewErrorLog() {
    logLabels_[2]->setHighlighted(false);
    viewTextFile(openedPath(InstallFile::ErrorLog));
}

void Main::documentationCommand() {
    viewTextFile(openedPath(InstallFile::Readme));
}

void Main::viewTextFile(std::string_view relativePath) {
    // The editor gets the path as the product spells it, unquoted.
    const std::string commandLine =
        "notepad " + session_.installDir.text() + std::string(relativePath);
    if (platform_.launcher.start(commandLine, WindowStyle::MaximizedWithFocus)) return;
    platform_.messages.warn(QStringLiteral("The text editor could not be started with the command "
                                           "line:  ") +
                            fromCp1252(commandLine));
}

void Main::clearAllLogsCommand() {
    EventLogs logs(platform_.files, session_.installDir, platform_.clock);
    if (logs.clearAll()) {
        platform_.messages.show({QStringLiteral("All logs have been cleared."),
                                 QStringLiteral("Logs Cleared"), MessageIcon::Information});
    } else {
        platform_.messages.warn(QStringLiteral("Not every log could be cleared.  Check that ") +
                                fromCp1252(session_.installDir.display("\\LOGS")) +
                                QStringLiteral(" can be written to."));
    }
    reload();
}

void Main::exitCommand() {
    hide();
    platform_.programEnd.end();
}

void Main::copyCommand() {
    // The entry with the keyboard focus, whether or not it is selected.
    const QListWidgetItem* current = userList_->currentItem();
    platform_.clipboard.setText(current ? current->text() : QString());
}

void Main::pasteCommand() {
    if (platform_.clipboard.text().isEmpty()) return;
    setEnabled(false);
    newUserForm& dialog = newUserDialog();
    dialog.show();
    // Read again, as the clipboard may have changed while the dialog appeared.
    dialog.setUserName(platform_.clipboard.text());
}

void Main::selectAllCommand() {
    userList_->selectAll();
}

void Main::preferencesCommand() {
    setLogLabelsBlue();
    // The Preferences dialog opens here.
}

void Main::logsDialogCommand() {
    setLogLabelsBlue();
    // The Logs dialog opens here.
}

void Main::aboutCommand() {
    // The About dialog opens here.
}

void Main::lockCommand() {
    // The lock dialog hides this window itself while it waits.
    if (!lockDialog_) lockDialog_ = std::make_unique<frmALock>(platform_, session_, *this);
    lockDialog_->show();
}

}  // namespace dw
