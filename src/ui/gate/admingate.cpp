#include "ui/gate/admingate.h"

#include "ui/passwordecho.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "logs/eventlogs.h"
#include "logs/messages.h"
#include "platform/text1252.h"
#include "status/failuretext.h"
#include "ui/common/accessiblecombo.h"
#include "ui/common/controls.h"
#include "ui/common/designfonts.h"
#include "ui/common/dialogkeys.h"
#include "ui/common/twips.h"
#include "ui/platform/qtext1252.h"
#include "ui/platform/qttitlefit.h"
#include "userdb/administrators.h"
#include "userdb/adminlogin.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

const QString kAdminFileMissing =
    QStringLiteral("A required file is missing.  Click OK to try to repair the problem.");
const QString kNoAdministratorsTitle = QStringLiteral("No Administrators");
const QString kNoAdministrators = QStringLiteral(
    "You have not assigned any administrators.  I will now open Doorwarden without a password.");
const QString kNotAnAdminTitle = QStringLiteral("Not an Admin");
const QString kNotAnAdmin =
    QStringLiteral("You are not an administrator, so you can't use Doorwarden Administration.");
const QString kIncorrectPasswordTitle = QStringLiteral("Incorrect Password");
const QString kIncorrectPassword =
    QStringLiteral("You did not type in the correct password.  Please try again.");
const QString kPfileErrorTitle = QStringLiteral("PFILE.INI Error");

}  // namespace

AdminGate::AdminGate(const DialogContext& context, QWidget* parent)
    // The activation waits until the showing is complete: whoever showed the dialog goes on
    // first, and the dialog is on screen before any message of the activation.
    : ProgramDialog(context, Closing::HideAndStayLoaded, Activation::Queued, parent) {
    setWindowTitle(QStringLiteral("Enter Password"));
    // The dialog is small: the title gets the bar to itself but for the close box.
    useCloseButtonOnly(*this);
    setFont(msSansSerif(8));
    setFixedSize(twipsSize(kWidthTwips, kHeightTwips));
    buildControls();
    // The dialog sees every key before its controls, the name box's drop-down list included.
    new DialogKeys(
        *this, [this] { Command3d1_Click(); }, [this] { Command3d2_Click(); });
}

void AdminGate::buildControls() {
    introduction_ =
        new QLabel(QStringLiteral("If you are an administrator, please log in below."), this);
    introduction_->setObjectName(QStringLiteral("Label1"));
    introduction_->setWordWrap(true);
    introduction_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    introduction_->setGeometry(twipsRect(120, 120, 2655, 495));

    nameBox_ = new QComboBox(this);
    nameBox_->setObjectName(QStringLiteral("Combo1"));
    nameBox_->setEditable(true);
    // The name is checked exactly as typed: nothing completes it, changes its case or adds it
    // to the list.
    nameBox_->setCompleter(nullptr);
    nameBox_->setInsertPolicy(QComboBox::NoInsert);
    nameBox_->setDuplicatesEnabled(true);
    nameBox_->setGeometry(twipsRect(120, 600, 2655, 315));
    introduction_->setBuddy(nameBox_);
    // The label above the box is a whole sentence; a screen reader wants what the box asks for.
    nameComboBox(*nameBox_, QStringLiteral("User name"));

    passwordLabel_ = new QLabel(QStringLiteral("Password:"), this);
    passwordLabel_->setObjectName(QStringLiteral("Label2"));
    passwordLabel_->setGeometry(twipsRect(120, 960, 855, 255));

    passwordBox_ = new QLineEdit(this);
    passwordBox_->setObjectName(QStringLiteral("password"));
    echoAsStars(*passwordBox_);
    passwordBox_->setGeometry(twipsRect(120, 1200, 2655, 315));
    passwordLabel_->setBuddy(passwordBox_);
    passwordBox_->setAccessibleName(QStringLiteral("Password"));

    exitButton_ =
        buttonAt(*this, "Command3d2", QStringLiteral("E&xit"), QRect(120, 1680, 975, 375));
    okButton_ = buttonAt(*this, "Command3d1", QStringLiteral("&OK"), QRect(1800, 1680, 975, 375));
    okButton_->setDefault(true);

    setTabOrder(nameBox_, passwordBox_);
    setTabOrder(passwordBox_, okButton_);
    setTabOrder(okButton_, exitButton_);

    connect(okButton_, &QPushButton::clicked, this, &AdminGate::Command3d1_Click);
    connect(exitButton_, &QPushButton::clicked, this, &AdminGate::Command3d2_Click);
}

// The showing that follows centres the dialog.
void AdminGate::Form_Load() {
    context_.mainWindow.hideMainWindow();
    clearEntries();
}

void AdminGate::clearEntries() {
    passwordBox_->clear();
    nameBox_->clear();
    nameBox_->clearEditText();
}

void AdminGate::form_activate() {
    dropQueuedActivation();
    beforeActivate();
    nameBox_->setFocus();
    const AdminList list = fillAdminList();
    if (list != AdminList::Empty) return;
    context_.platform.messages.warn(kNoAdministrators, kNoAdministratorsTitle);
    hide();
    // The splash is bypassed: nothing is logged and the confirm-on-delete preference stays unset.
    showMainWindow();
}

AdminGate::AdminList AdminGate::fillAdminList() {
    UserDatabase& database = context_.installation.database;
    const AdministratorNames read = ReadAdministratorNames(database);
    if (read.repairTried) context_.platform.messages.warn(kAdminFileMissing);
    if (!read.status.ok()) {
        reportAndEnd(read.status);
        return AdminList::Failed;
    }
    for (const std::string& name : read.names) nameBox_->addItem(fromCp1252(name));
    // The list is offered, not chosen: the name box starts empty.
    nameBox_->setCurrentIndex(-1);
    nameBox_->clearEditText();
    return read.names.empty() ? AdminList::Empty : AdminList::Filled;
}

void AdminGate::reportAndEnd(const Status& status) {
    context_.report(status, Consequence::ProgramEnds);
    endProgram();
}

void AdminGate::Command3d1_Click() {
    if (context_.platform.programEnd.ended()) return;
    const QString typedName = nameBox_->currentText();
    LogInAttempt attempt;
    // Text that Windows-1252 cannot hold is in no file, so it can never match.
    attempt.nameStorable = toCp1252(typedName).has_value();
    attempt.name = toCp1252Lossy(typedName);
    attempt.password = toCp1252(passwordBox_->text());

    const UserDatabase& database = context_.installation.database;
    EventLogs& logs = context_.installation.logs;
    switch (CheckAdministratorLogIn(database, logs, attempt)) {
        case LogInOutcome::Admitted:
            hide();
            admitted();
            return;
        case LogInOutcome::NotAnAdministrator:
            context_.platform.messages.warn(kNotAnAdmin, kNotAnAdminTitle);
            break;
        case LogInOutcome::WrongPassword:
            context_.platform.messages.warn(kIncorrectPassword, kIncorrectPasswordTitle);
            break;
        case LogInOutcome::PasswordsUnreadable:
            context_.platform.messages.warn(pfileMissingText(), kPfileErrorTitle);
            break;
    }
    endProgram();
}

void AdminGate::Command3d2_Click() {
    if (context_.platform.programEnd.ended()) return;
    endProgram();
}

void AdminGate::reject() {
    Command3d2_Click();
}

void AdminGate::Form_Unload() {
    if (!context_.platform.programEnd.ended()) endProgram();
}

void AdminGate::endProgram() {
    context_.platform.programEnd.end();
}

void AdminGate::showMainWindow() {
    context_.mainWindow.returnFromDialog();
}

}  // namespace dw
