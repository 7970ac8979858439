// The commands of the main window's menus, pictures, list and log labels.
#include <QAction>
#include <QListView>
#include <QMouseEvent>
#include <algorithm>

#include "logs/eventlogs.h"
#include "status/failuretext.h"
#include "ui/common/texteditor.h"
#include "ui/main/Main.h"
#include "ui/main/loglabel.h"
#include "ui/main/userlistmodel.h"
#include "ui/platform/qtext1252.h"
#include "userdb/clearlogs.h"
#include "userdb/deleteuser.h"

namespace dw {

void Main::setDialogOpener(DialogOpener& opener) {
    dialogs_ = &opener;
    enableDialogCommands();
}

void Main::enableDialogCommands() {
    for (const auto& [command, dialog] : dialogCommands_) {
        const bool available = dialogs_ != nullptr && dialogs_->isAvailable(dialog);
        if (auto* action = qobject_cast<QAction*>(command)) {
            action->setEnabled(available);
        } else if (auto* widget = qobject_cast<QWidget*>(command)) {
            widget->setEnabled(available);
        }
    }
}

// The opener applies the dialog's own opening rule: who disables or hides this window.
void Main::openDialog(DialogId id, const DialogOpener::TextSource& text) {
    if (dialogs_ != nullptr && dialogs_->isAvailable(id)) dialogs_->open(id, text);
}

void Main::newCommand() {
    setLogLabelsBlue();
    openDialog(DialogId::NewUser);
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
    openDialog(DialogId::UserOptions);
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
    CommandProgress progress(this, QStringLiteral("Deleting users..."),
                             static_cast<int>(selected.size()), progressDelay_);
    const DeletionRun run = DeleteUsers(
        installation_.database, installation_.logs, selected,
        [&](std::size_t done, std::string& name) {
            // Cancel takes effect between users, never within one.
            if (!progress.keepGoing(static_cast<int>(done))) return NextDeletion::Stop;
            session_.currentUser = name;
            return !session_.confirmsDeletion() || confirmDeletion(name) ? NextDeletion::Delete
                                                                         : NextDeletion::Stop;
        });
    progress.close();
    // The user that failed is whole again; going on would have met the same file.
    if (!run.ok()) {
        platform_.messages.warn(
            fromCp1252(failureText(run.status, session_.installDir, Consequence::DeletionStopped)));
    }
    if (run.logMissed) platform_.messages.warn(fromCp1252(logFailureText(session_.installDir)));
    reload();
}

bool Main::confirmDeletion(const std::string& name) {
    const MessageAnswer answer =
        platform_.messages.show({QStringLiteral("Are you sure you want to delete ") +
                                     fromCp1252(name) + QStringLiteral("?"),
                                 QStringLiteral("Delete User"), MessageIcon::Exclamation,
                                 MessageButtons::YesNo, MessageAnswer::No});
    return answer == MessageAnswer::Yes;
}

std::vector<std::string> Main::selectedNames() const {
    std::vector<int> rows;
    for (const QModelIndex& index : userList_->selectionModel()->selectedIndexes()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> names;
    names.reserve(rows.size());
    for (int row : rows) names.push_back(userModel_->bytesAt(row));
    return names;
}

void Main::backupCommand() {
    openDialog(DialogId::Backup);
}

void Main::restoreCommand() {
    openDialog(DialogId::Restore);
}

void Main::checkDatabaseCommand() {
    openDialog(DialogId::CheckDatabase);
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
    dw::viewTextFile(platform_, session_.installDir, relativePath);
}

// All three logs or none; a failure names the log that failed.
void Main::clearAllLogsCommand() {
    const Status status = ClearAllLogs(installation_.database, installation_.logs);
    if (status.ok()) {
        platform_.messages.show({QStringLiteral("All logs have been cleared."),
                                 QStringLiteral("Logs Cleared"), MessageIcon::Information});
    } else {
        platform_.messages.warn(
            fromCp1252(failureText(status, session_.installDir, changeFailureConsequence(status))));
    }
    reload();
}

void Main::exitCommand() {
    hide();
    platform_.programEnd.end();
}

void Main::copyCommand() {
    // The entry with the keyboard focus, whether or not it is selected.
    const QModelIndex current = userList_->currentIndex();
    platform_.clipboard.setText(current.isValid() ? current.data().toString() : QString());
}

void Main::pasteCommand() {
    if (platform_.clipboard.text().isEmpty()) return;
    // Read again once the dialog shows, as the clipboard may have changed in between.
    openDialog(DialogId::NewUser, [this] { return platform_.clipboard.text(); });
}

void Main::selectAllCommand() {
    userList_->selectAll();
}

void Main::preferencesCommand() {
    setLogLabelsBlue();
    openDialog(DialogId::Preferences);
}

void Main::logsDialogCommand() {
    setLogLabelsBlue();
    openDialog(DialogId::Logs);
}

void Main::aboutCommand() {
    openDialog(DialogId::About);
}

void Main::lockCommand() {
    openDialog(DialogId::Lock);
}

// The right button only pops up the File menu (on the context-menu event that follows); it
// leaves the selection alone, so the menu's commands act on what was selected before.
bool Main::keepSelectionOnRightButton(QObject* watched, QEvent* event) const {
    if (watched != userList_->viewport()) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick) {
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    return mouse->button() == Qt::RightButton;
}

}  // namespace dw
