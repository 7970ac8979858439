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

AdminGate::AdminGate(Platform& platform, Session& session, MainWindowLink& mainWindow,
                     QWidget* parent)
    // The activation waits until the showing is complete: whoever showed the dialog goes on
    // first, and the dialog is on screen before any message of the activation.
    : ProgramDialog(Closing::HideAndStayLoaded, Activation::Queued, parent),
      platform_(platform),
      session_(session),
      mainWindow_(mainWindow) {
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
    label1_ = new QLabel(QStringLiteral("If you are an administrator, please log in below."), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->setGeometry(twipsRect(120, 120, 2655, 495));

    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(true);
    // The name is checked exactly as typed: nothing completes it, changes its case or adds it
    // to the list.
    combo1_->setCompleter(nullptr);
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    combo1_->setDuplicatesEnabled(true);
    combo1_->setGeometry(twipsRect(120, 600, 2655, 315));
    label1_->setBuddy(combo1_);
    // The label above the box is a whole sentence; a screen reader wants what the box asks for.
    nameComboBox(*combo1_, QStringLiteral("User name"));

    label2_ = new QLabel(QStringLiteral("Password:"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(twipsRect(120, 960, 855, 255));

    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("password"));
    echoAsStars(*password_);
    password_->setGeometry(twipsRect(120, 1200, 2655, 315));
    label2_->setBuddy(password_);
    password_->setAccessibleName(QStringLiteral("Password"));

    command3d2_ = new QPushButton(QStringLiteral("E&xit"), this);
    command3d2_->setObjectName(QStringLiteral("Command3d2"));
    command3d2_->setAutoDefault(false);
    command3d2_->setGeometry(twipsRect(120, 1680, 975, 375));

    command3d1_ = new QPushButton(QStringLiteral("&OK"), this);
    command3d1_->setObjectName(QStringLiteral("Command3d1"));
    command3d1_->setDefault(true);
    command3d1_->setGeometry(twipsRect(1800, 1680, 975, 375));

    setTabOrder(combo1_, password_);
    setTabOrder(password_, command3d1_);
    setTabOrder(command3d1_, command3d2_);

    connect(command3d1_, &QPushButton::clicked, this, &AdminGate::Command3d1_Click);
    connect(command3d2_, &QPushButton::clicked, this, &AdminGate::Command3d2_Click);
}

// The showing that follows centres the dialog.
void AdminGate::Form_Load() {
    mainWindow_.hideMainWindow();
    clearEntries();
}

void AdminGate::clearEntries() {
    password_->clear();
    combo1_->clear();
    combo1_->clearEditText();
}

void AdminGate::form_activate() {
    dropQueuedActivation();
    beforeActivate();
    combo1_->setFocus();
    const AdminList list = fillAdminList();
    if (list != AdminList::Empty) return;
    platform_.messages.warn(kNoAdministrators, kNoAdministratorsTitle);
    hide();
    // The splash is bypassed: nothing is logged and the confirm-on-delete preference stays unset.
    showMainWindow();
}

AdminGate::AdminList AdminGate::fillAdminList() {
    UserDatabase database(platform_.files, session_.installDir);
    const AdministratorNames read = ReadAdministratorNames(database);
    if (read.repairTried) platform_.messages.warn(kAdminFileMissing);
    if (!read.status.ok()) {
        reportAndEnd(read.status);
        return AdminList::Failed;
    }
    for (const std::string& name : read.names) combo1_->addItem(fromCp1252(name));
    // The list is offered, not chosen: the name box starts empty.
    combo1_->setCurrentIndex(-1);
    combo1_->clearEditText();
    return read.names.empty() ? AdminList::Empty : AdminList::Filled;
}

void AdminGate::reportAndEnd(const Status& status) {
    platform_.messages.warn(
        fromCp1252(failureText(status, session_.installDir, Consequence::ProgramEnds)));
    endProgram();
}

void AdminGate::Command3d1_Click() {
    if (platform_.programEnd.ended()) return;
    const QString typedName = combo1_->currentText();
    LogInAttempt attempt;
    // Text that Windows-1252 cannot hold is in no file, so it can never match.
    attempt.nameStorable = toCp1252(typedName).has_value();
    attempt.name = toCp1252Lossy(typedName);
    attempt.password = toCp1252(password_->text());

    const UserDatabase database(platform_.files, session_.installDir);
    EventLogs logs(platform_.files, session_.installDir, platform_.clock);
    switch (CheckAdministratorLogIn(database, logs, attempt)) {
        case LogInOutcome::Admitted:
            hide();
            admitted();
            return;
        case LogInOutcome::NotAnAdministrator:
            platform_.messages.warn(kNotAnAdmin, kNotAnAdminTitle);
            break;
        case LogInOutcome::WrongPassword:
            platform_.messages.warn(kIncorrectPassword, kIncorrectPasswordTitle);
            break;
        case LogInOutcome::PasswordsUnreadable:
            platform_.messages.warn(pfileMissingText(), kPfileErrorTitle);
            break;
    }
    endProgram();
}

void AdminGate::Command3d2_Click() {
    if (platform_.programEnd.ended()) return;
    endProgram();
}

void AdminGate::reject() {
    Command3d2_Click();
}

void AdminGate::Form_Unload() {
    if (!platform_.programEnd.ended()) endProgram();
}

void AdminGate::endProgram() {
    platform_.programEnd.end();
}

void AdminGate::showMainWindow() {
    mainWindow_.returnFromDialog();
}

}  // namespace dw
