#include "ui/editor/userOpsForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "logs/eventlogs.h"
#include "ui/common/controls.h"
#include "ui/common/dialogkeys.h"
#include "ui/platform/qtext1252.h"
#include "userdb/edituser.h"
#include "userdb/userfiles.h"
#include "userdb/userrights.h"

namespace dw {
namespace {

const editor::ToolTips kToolTips{
    QStringLiteral("Enter the user's name here."),
    QStringLiteral("Enter the user's password here."),
    QStringLiteral("Enter the user's password again here."),
    QStringLiteral("If the user is an administrator, this box will be checked."),
    QStringLiteral("If the user is allowed to log in, this box will be checked."),
    QStringLiteral("If the user is allowed to change their password, this box will be checked."),
    QStringLiteral(
        "If the user must change their password at their next login, this box will be checked."),
    QStringLiteral("Check this box to allow the user to disable Doorwarden for repairs."),
};

// The stored password is never shown. The two placeholders differ, so editing one box only
// leaves the pair unequal and Save refuses it.
const QString kPasswordPlaceholder = QStringLiteral("544370");
const QString kConfirmPlaceholder = QStringLiteral("454466");

}  // namespace

userOpsForm::userOpsForm(const DialogContext& context, QWidget* parent)
    : ProgramDialog(context, Closing::Unload, Activation::AtOnce, parent) {
    setObjectName(QStringLiteral("userOpsForm"));
    setWindowTitle(QStringLiteral("User Options"));
    boxes_ = editor::buildUserBoxes(*this, kToolTips);
    saveButton_ = buttonAt(*this, "saveButton", QStringLiteral("&Save"), editor::buttonPlace(1650),
                           QStringLiteral("Save the current options."));
    cancelButton_ = buttonAt(*this, "command3d2", QStringLiteral("&Cancel"),
                             editor::buttonPlace(3180), QStringLiteral("Cancel all changes."));
    saveButton_->setDefault(true);

    editor::setTabChain(boxes_, {saveButton_, cancelButton_, boxes_.repair});

    connect(saveButton_, &QPushButton::clicked, this, &userOpsForm::saveButton_click);
    connect(cancelButton_, &QPushButton::clicked, this, &userOpsForm::command3d2_click);
    // Any edit raises the box's mark, even one that restores the earlier text.
    connect(boxes_.userName, &QLineEdit::textChanged, this, [this] { nameChanged_ = true; });
    // A stored name longer than the typing limit was shown whole; once shortened, the limit
    // follows it back down to 18.
    connect(boxes_.userName, &QLineEdit::textEdited, this, [this](const QString& text) {
        boxes_.userName->setMaxLength(
            std::max(editor::kMaxTypedLength, static_cast<int>(text.size())));
    });
    connect(boxes_.userPass, &QLineEdit::textChanged, this, [this] { passChanged_ = true; });
    connect(boxes_.userConfirm, &QLineEdit::textChanged, this, [this] { confirmChanged_ = true; });
    new DialogKeys(
        *this, [this] { saveButton_click(); }, [this] { command3d2_click(); });

    loadNow();
}

void userOpsForm::reject() {
    command3d2_click();
}

void userOpsForm::Form_Load() {
    editor::fixDialogSize(*this);
}

// The user is loaded before the dialog appears, so a user that is gone is reported without the
// dialog ever showing.
bool userOpsForm::mayOpen() {
    const UserDatabase& database = context_.installation.database;
    const LoadedUser user = LoadUser(database, context_.session.currentUser);
    if (!user.status.ok()) {
        context_.report(user.status, changeFailureConsequence(user.status));
        context_.returnToMain();
        return false;
    }
    if (!user.found) {
        context_.platform.messages.warn(QStringLiteral("The user was not found."),
                                        QStringLiteral("User Not Found"));
        context_.returnToMain();
        return false;
    }
    editor::showStoredName(*boxes_.userName, fromCp1252(context_.session.currentUser));
    boxes_.userPass->setText(kPasswordPlaceholder);
    boxes_.userConfirm->setText(kConfirmPlaceholder);
    editor::showRights(boxes_, user.rights);
    // Filling the boxes raised the marks; only the administrator's edits count.
    nameChanged_ = passChanged_ = confirmChanged_ = false;
    return true;
}

void userOpsForm::command3d2_click() {
    context_.returnToMain();
}

void userOpsForm::form_activate() {
    boxes_.userName->setFocus();
}

// The close box unloads the dialog: the next showing loads it afresh.
void userOpsForm::Form_Unload() {
    command3d2_click();
}

// Every refusal comes before the first file is written; then the rename, the password and the
// rights are one change, written whole or not at all.
void userOpsForm::saveButton_click() {
    UserOptions options;
    options.rights = editor::rightsShown(boxes_);
    if (nameChanged_) {
        options.newName = acceptedNewName();
        if (!options.newName) return;
    }
    if (passChanged_ || confirmChanged_) {
        options.password = acceptedPassword();
        if (!options.password) return;
    }
    const SaveResult result =
        SaveUserOptions(context_.installation.database, context_.installation.logs,
                        context_.session.currentUser, options);
    if (result.outcome == SaveOutcome::AlreadyExists) {
        refuseTakenName();
        return;
    }
    if (!result.status.ok()) {
        context_.report(result.status, changeFailureConsequence(result.status));
        return;
    }
    if (options.newName) context_.session.currentUser = *options.newName;
    // One word for the whole Save, however many of its log lines were lost.
    if (!result.status.logWritten()) context_.reportLogMissed();
    context_.returnToMain();
}

std::optional<std::string> userOpsForm::acceptedNewName() {
    const QString typed = boxes_.userName->text();
    if (typed.isEmpty()) {
        context_.platform.messages.warn(
            QStringLiteral("A user cannot be given a blank name.  Please type a name."),
            QStringLiteral("Blank User"));
        boxes_.userName->setFocus();
        return std::nullopt;
    }
    if (!editor::acceptName(context_.platform, typed)) {
        boxes_.userName->setFocus();
        boxes_.userName->selectAll();
        return std::nullopt;
    }
    std::string newName = toCp1252(typed).value_or(std::string());
    // Tested before the password, as the rename comes first.
    const NameTest test = IsNameTaken(context_.installation.database, newName);
    if (!test.status.ok()) {
        context_.report(test.status, changeFailureConsequence(test.status));
        return std::nullopt;
    }
    if (test.taken) {
        refuseTakenName();
        return std::nullopt;
    }
    return newName;
}

// The user's own line counts too: a change of case only is refused.
void userOpsForm::refuseTakenName() {
    context_.platform.messages.warn(
        QStringLiteral("That user already exists.  Please choose a different name."),
        editor::kUserExistsTitle);
    editor::showStoredName(*boxes_.userName, fromCp1252(context_.session.currentUser));
    boxes_.userName->setFocus();
}

std::optional<std::string> userOpsForm::acceptedPassword() {
    const QString password = boxes_.userPass->text();
    if (password != boxes_.userConfirm->text()) {
        context_.platform.messages.warn(editor::kPasswordsDontMatchText,
                                        editor::kPasswordsDontMatchTitle);
        boxes_.userPass->setFocus();
        return std::nullopt;
    }
    if (!editor::acceptPassword(context_.platform, password)) {
        boxes_.userPass->setFocus();
        return std::nullopt;
    }
    return toCp1252(password).value_or(std::string());
}

}  // namespace dw
