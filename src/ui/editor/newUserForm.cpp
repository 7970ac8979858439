/*
 * Runs the New User dialog, which loads once at construction and again only on the showing after
 * its close box unloads it. Next and Done write through addUser. addUser runs validate's file-free
 * checks, converts the text to CP1252, sets the session's current user and hands the user to
 * AddUser, turning each outcome into a message and a focus. After Next the dialog stays open for
 * another user; Done, Cancel, Esc and the close box clear the text boxes and return to the main
 * window.
 */
#include "ui/editor/newUserForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "logs/eventlogs.h"
#include "ui/common/controls.h"
#include "ui/common/dialogkeys.h"
#include "ui/platform/qtext1252.h"
#include "userdb/adduser.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

// Texts for the name, password and confirmation boxes, then for the rights check boxes.
const editor::ToolTips kToolTips{
    QStringLiteral("Enter the user's name here."),
    QStringLiteral("Enter the user's password here."),
    QStringLiteral("Enter the user's password again."),
    QStringLiteral("Check this box to make the user an administrator."),
    QStringLiteral("Check this box to let the user log in."),
    QStringLiteral("Check this box to allow the user to change their own password."),
    QStringLiteral("Check this box to force the user to change their password."),
    QStringLiteral("Check this box to allow the user to disable Doorwarden for repairs."),
};

}  // namespace

newUserForm::newUserForm(const DialogContext& context, QWidget* parent)
    : ProgramDialog(context, Closing::Unload, Activation::AtOnce, parent) {
    setObjectName(QStringLiteral("newUserForm"));
    setWindowTitle(QStringLiteral("New User"));
    boxes_ = editor::buildUserBoxes(*this, kToolTips);
    saveButton_ =
        buttonAt(*this, "saveButton", QStringLiteral("&Next ->"), editor::buttonPlace(120),
                 QStringLiteral("Creates the user and keeps the New User dialog open."));
    doneButton_ = buttonAt(*this, "doneButton", QStringLiteral("&Done"), editor::buttonPlace(1650),
                           QStringLiteral("Creates the user and closes the New User dialog."));
    cancelButton_ =
        buttonAt(*this, "cancelButton", QStringLiteral("&Cancel"), editor::buttonPlace(3180),
                 QStringLiteral("Does not create the user and closes the New User dialog."));
    saveButton_->setDefault(true);

    editor::setTabChain(boxes_, {saveButton_, doneButton_, cancelButton_, boxes_.repair});

    connect(saveButton_, &QPushButton::clicked, this, &newUserForm::saveButton_click);
    connect(doneButton_, &QPushButton::clicked, this, &newUserForm::doneButton_click);
    connect(cancelButton_, &QPushButton::clicked, this, &newUserForm::cancelButton_click);
    // Enter runs Next, never Done, wherever the focus is.
    new DialogKeys(
        *this, [this] { saveButton_click(); }, [this] { cancelButton_click(); });

    // Loaded here, so setUserName and the first showing find empty boxes and the initial rights,
    // and that first showing is centred.
    loadNow();
}

void newUserForm::setUserName(const QString& name) {
    boxes_.userName->setText(name);  // the box keeps its first 18 characters
}

void newUserForm::reject() {
    // QDialog's reject takes the Cancel path instead of a plain hide, so nothing is created.
    cancelButton_click();
}

void newUserForm::Form_Load() {
    clearTextBoxes();
    // The check boxes are reset only here. Cancel, Next and Done clear the text boxes alone, so
    // the rights last given carry over to the next user until the close box unloads the dialog.
    editor::showRights(boxes_, Rights{});
    editor::fixDialogSize(*this);
}

void newUserForm::form_activate() {
    boxes_.userName->setFocus();
}

// The close box unloads the dialog: the next showing loads it with the initial states.
void newUserForm::Form_Unload() {
    cancelButton_click();
}

void newUserForm::cancelButton_click() {
    clearTextBoxes();
    leave();
}

void newUserForm::saveButton_click() {
    if (!addUser(Placement::Last)) return;
    clearTextBoxes();
    boxes_.userName->setFocus();
}

void newUserForm::doneButton_click() {
    // A blank name is tested before addUser, so Done never shows the blank-user warning that Next
    // gives.
    if (boxes_.userName->text().isEmpty()) {
        cancelButton_click();  // Done with a blank name closes without a word
        return;
    }
    if (!addUser(Placement::First)) return;
    clearTextBoxes();
    leave();
}

bool newUserForm::addUser(Placement placement) {
    if (!validate()) return false;
    NewUser user;
    user.name = toCp1252(boxes_.userName->text()).value_or(std::string());
    user.password = toCp1252(boxes_.userPass->text()).value_or(std::string());
    user.rights = editor::rightsShown(boxes_);
    // Set before the write, so it names this user even when AddUser then fails; only the
    // already-exists case clears it again.
    context_.session.currentUser = user.name;

    UserDatabase& database = context_.installation.database;
    EventLogs& logs = context_.installation.logs;
    const AddResult result = AddUser(database, logs, user, placement);
    switch (result.outcome) {
        case AddOutcome::Added:
            if (!result.status.logWritten()) context_.reportLogMissed();
            return true;
        case AddOutcome::Refused:  // the checks above let through nothing the files refuse
            editor::reportRefusal(context_.platform,
                                  result.refusal.value_or(NewUserRefusal::BlankName));
            return false;
        case AddOutcome::AlreadyExists:
            context_.platform.messages.warn(
                QStringLiteral("That user already exists.  Please user another name."),
                editor::kUserExistsTitle);
            // With the name box emptied, a Done pressed next sees a blank name and closes
            // silently.
            context_.session.currentUser.clear();
            boxes_.userName->clear();
            return false;
        case AddOutcome::Failed:
            // The consequence is taken from the status itself, for the one message report gives.
            context_.report(result.status, changeFailureConsequence(result.status));
            return false;
    }
    return false;
}

// The checks of the typed text that need no file.
bool newUserForm::validate() {
    // The checks run in order: blank name, name rules, passwords equal, password rules. The first
    // failure warns, clears what must be retyped and puts the focus on the box to fix; a rejected
    // name stays, selected.
    const QString name = boxes_.userName->text();
    if (name.isEmpty()) {
        context_.platform.messages.warn(QStringLiteral("Can't create a blank user."),
                                        QStringLiteral("Blank User"));
        boxes_.userPass->clear();
        boxes_.userConfirm->clear();
        boxes_.userName->setFocus();
        return false;
    }
    if (!editor::acceptName(context_.platform, name)) {
        boxes_.userName->setFocus();
        boxes_.userName->selectAll();
        return false;
    }
    if (boxes_.userPass->text() != boxes_.userConfirm->text()) {
        context_.platform.messages.warn(editor::kPasswordsDontMatchText,
                                        editor::kPasswordsDontMatchTitle);
        boxes_.userPass->clear();
        boxes_.userConfirm->clear();
        boxes_.userPass->setFocus();
        return false;
    }
    if (!editor::acceptPassword(context_.platform, boxes_.userPass->text())) {
        boxes_.userPass->clear();
        boxes_.userConfirm->clear();
        boxes_.userPass->setFocus();
        return false;
    }
    return true;
}

void newUserForm::clearTextBoxes() {
    boxes_.userName->clear();
    boxes_.userPass->clear();
    boxes_.userConfirm->clear();
}

void newUserForm::leave() {
    context_.returnToMain();
}

}  // namespace dw
