#include "ui/editor/newUserForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "logs/eventlogs.h"
#include "logs/messages.h"
#include "platform/qtext1252.h"
#include "platform/text1252.h"
#include "ui/common/dialogkeys.h"
#include "ui/editor/userrights.h"
#include "userdb/password.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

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

newUserForm::newUserForm(Platform& platform, Session& session, MainWindowLink& mainWindow,
                         QWidget* parent)
    : ProgramDialog(Closing::Unload, Activation::AtOnce, parent),
      platform_(platform),
      session_(session),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("newUserForm"));
    setWindowTitle(QStringLiteral("New User"));
    boxes_ = editor::buildUserBoxes(*this, kToolTips);
    saveButton_ = editor::makeButton(
        *this, "saveButton", QStringLiteral("&Next ->"),
        QStringLiteral("Creates the user and keeps the New User dialog open."), 120);
    doneButton_ = editor::makeButton(
        *this, "doneButton", QStringLiteral("&Done"),
        QStringLiteral("Creates the user and closes the New User dialog."), 1650);
    cancelButton_ = editor::makeButton(
        *this, "cancelButton", QStringLiteral("&Cancel"),
        QStringLiteral("Does not create the user and closes the New User dialog."), 3180);
    saveButton_->setDefault(true);

    editor::setTabChain(boxes_, {saveButton_, doneButton_, cancelButton_, boxes_.repair});

    connect(saveButton_, &QPushButton::clicked, this, &newUserForm::saveButton_click);
    connect(doneButton_, &QPushButton::clicked, this, &newUserForm::doneButton_click);
    connect(cancelButton_, &QPushButton::clicked, this, &newUserForm::cancelButton_click);
    // Enter runs Next, never Done, wherever the focus is.
    new DialogKeys(
        *this, [this] { saveButton_click(); }, [this] { cancelButton_click(); });

    loadNow();
}

void newUserForm::setUserName(const QString& name) {
    boxes_.userName->setText(name);  // the box keeps its first 18 characters
}

void newUserForm::reject() {
    cancelButton_click();
}

void newUserForm::Form_Load() {
    clearTextBoxes();
    editor::showRights(boxes_, editor::Rights{});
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
    const std::string name = toCp1252(boxes_.userName->text()).value_or(std::string());
    const std::string password = toCp1252(boxes_.userPass->text()).value_or(std::string());
    return writeUser(placement, name, password);
}

bool newUserForm::validate() {
    const QString name = boxes_.userName->text();
    if (name.isEmpty()) {
        platform_.messages.warn(QStringLiteral("Can't create a blank user."),
                                QStringLiteral("Blank User"));
        boxes_.userPass->clear();
        boxes_.userConfirm->clear();
        boxes_.userName->setFocus();
        return false;
    }
    if (!editor::acceptName(platform_, name)) {
        boxes_.userName->setFocus();
        boxes_.userName->selectAll();
        return false;
    }
    if (boxes_.userPass->text() != boxes_.userConfirm->text()) {
        platform_.messages.warn(editor::kPasswordsDontMatchText, editor::kPasswordsDontMatchTitle);
        boxes_.userPass->clear();
        boxes_.userConfirm->clear();
        boxes_.userPass->setFocus();
        return false;
    }
    if (!editor::acceptPassword(platform_, boxes_.userPass->text())) {
        boxes_.userPass->clear();
        boxes_.userConfirm->clear();
        boxes_.userPass->setFocus();
        return false;
    }

    const std::string nameBytes = toCp1252(name).value_or(std::string());
    session_.currentUser = nameBytes;
    UserDatabase database(platform_.files, session_.installDir);
    const auto names = database.readLines(UserFile::Names);
    if (!names) {
        editor::reportUnreadable(platform_, session_, messagePath(UserFile::Names));
        return false;
    }
    const bool exists = std::any_of(names->begin(), names->end(), [&](const std::string& line) {
        return lineMatchesName(line, nameBytes);
    });
    if (exists) {
        platform_.messages.warn(
            QStringLiteral("That user already exists.  Please user another name."),
            editor::kUserExistsTitle);
        session_.currentUser.clear();
        boxes_.userName->clear();
        return false;
    }
    // Both main files must be there before the first of them is changed.
    if (!platform_.files.exists(database.pathOf(UserFile::Passwords))) {
        editor::reportUnreadable(platform_, session_, messagePath(UserFile::Passwords));
        return false;
    }
    return true;
}

bool newUserForm::writeUser(Placement placement, const std::string& name,
                            const std::string& password) {
    UserDatabase database(platform_.files, session_.installDir);
    const std::string passwordLine = upper1252(name) + EncodePassword(password);
    const bool last = placement == Placement::Last;
    Status status = last ? database.appendLine(UserFile::Names, name)
                         : database.prependLine(UserFile::Names, name);
    if (status.ok()) {
        status = last ? database.appendLine(UserFile::Passwords, passwordLine)
                      : database.prependLine(UserFile::Passwords, passwordLine);
    }
    // Every flag file is rewritten on every add, whichever way its box is set.
    for (const editor::FlagSetting& setting : editor::flagSettings(editor::rightsShown(boxes_))) {
        if (!status.ok()) break;
        status = editor::applyFlag(database, setting, name);
    }
    if (!status.ok()) {
        editor::reportFailedWrite(platform_, session_, status);
        return false;
    }
    EventLogs logs(platform_.files, session_.installDir, platform_.clock);
    (void)logs.AppendLogLine(LogFile::Admin, logmsg::userAdded(name));
    return true;
}

void newUserForm::clearTextBoxes() {
    boxes_.userName->clear();
    boxes_.userPass->clear();
    boxes_.userConfirm->clear();
}

void newUserForm::leave() {
    editor::returnToMainWindow(*this, mainWindow_);
}

}  // namespace dw
