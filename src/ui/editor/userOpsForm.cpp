#include "ui/editor/userOpsForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <optional>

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

// The administration-log line that follows one flag file's rewrite, if any.
std::optional<std::string> rightsLogMessage(const editor::FlagSetting& setting,
                                            std::string_view name) {
    switch (setting.file) {
        case UserFile::Admins:
            if (setting.listed) return logmsg::isAdministrator(name);
            return std::nullopt;
        case UserFile::Disabled:
            return setting.listed ? logmsg::cannotLogIn(name) : logmsg::canLogIn(name);
        case UserFile::CanChange:
            return setting.listed ? logmsg::canChangePassword(name)
                                  : logmsg::cannotChangePassword(name);
        case UserFile::MustChange:
            if (setting.listed) return logmsg::mustChangePassword(name);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

bool anyLineMatches(const std::vector<std::string>& lines, std::string_view name) {
    return std::any_of(lines.begin(), lines.end(),
                       [name](const std::string& line) { return lineMatchesName(line, name); });
}

}  // namespace

userOpsForm::userOpsForm(Platform& platform, Session& session, MainWindowLink& mainWindow,
                         QWidget* parent)
    : ProgramDialog(Closing::Unload, Activation::AtOnce, parent),
      platform_(platform),
      session_(session),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("userOpsForm"));
    setWindowTitle(QStringLiteral("User Options"));
    boxes_ = editor::buildUserBoxes(*this, kToolTips);
    saveButton_ = editor::makeButton(*this, "saveButton", QStringLiteral("&Save"),
                                     QStringLiteral("Save the current options."), 1650);
    command3d2_ = editor::makeButton(*this, "command3d2", QStringLiteral("&Cancel"),
                                     QStringLiteral("Cancel all changes."), 3180);
    saveButton_->setDefault(true);

    editor::setTabChain(boxes_, {saveButton_, command3d2_, boxes_.repair});

    connect(saveButton_, &QPushButton::clicked, this, &userOpsForm::saveButton_click);
    connect(command3d2_, &QPushButton::clicked, this, &userOpsForm::command3d2_click);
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
    const UserDatabase database(platform_.files, session_.installDir);
    const auto names = database.readLines(UserFile::Names);
    if (!names) {
        editor::reportUnreadable(platform_, session_, messagePath(UserFile::Names));
        editor::returnToMainWindow(*this, mainWindow_);
        return false;
    }
    const std::string& user = session_.currentUser;
    if (!anyLineMatches(*names, user)) {
        platform_.messages.warn(QStringLiteral("The user was not found."),
                                QStringLiteral("User Not Found"));
        editor::returnToMainWindow(*this, mainWindow_);
        return false;
    }
    editor::showStoredName(*boxes_.userName, fromCp1252(user));
    boxes_.userPass->setText(kPasswordPlaceholder);
    boxes_.userConfirm->setText(kConfirmPlaceholder);
    editor::Rights rights;
    rights.administrator = database.containsName(UserFile::Admins, user);
    rights.mayLogIn = !database.containsName(UserFile::Disabled, user);
    rights.mayChangePassword = database.containsName(UserFile::CanChange, user);
    rights.mustChangePassword = database.containsName(UserFile::MustChange, user);
    rights.repairAccount = database.containsName(UserFile::Repair, user);
    editor::showRights(boxes_, rights);
    // Filling the boxes raised the marks; only the administrator's edits count.
    nameChanged_ = passChanged_ = confirmChanged_ = false;
    formerNames_.clear();
    return true;
}

void userOpsForm::command3d2_click() {
    editor::returnToMainWindow(*this, mainWindow_);
}

void userOpsForm::form_activate() {
    boxes_.userName->setFocus();
}

// The close box unloads the dialog: the next showing loads it afresh.
void userOpsForm::Form_Unload() {
    command3d2_click();
}

void userOpsForm::saveButton_click() {
    if (nameChanged_ && !renameUser()) return;
    if ((passChanged_ || confirmChanged_) && !changePassword()) return;
    if (!writeRights()) return;
    editor::returnToMainWindow(*this, mainWindow_);
}

bool userOpsForm::renameUser() {
    const std::string oldName = session_.currentUser;
    const QString typed = boxes_.userName->text();
    if (typed.isEmpty()) {
        platform_.messages.warn(
            QStringLiteral("A user cannot be given a blank name.  Please type a name."),
            QStringLiteral("Blank User"));
        boxes_.userName->setFocus();
        return false;
    }
    if (!editor::acceptName(platform_, typed)) {
        boxes_.userName->setFocus();
        boxes_.userName->selectAll();
        return false;
    }
    const std::string newName = toCp1252(typed).value_or(std::string());

    UserDatabase database(platform_.files, session_.installDir);
    const auto names = database.readLines(UserFile::Names);
    if (!names) {
        editor::reportUnreadable(platform_, session_, messagePath(UserFile::Names));
        return false;
    }
    // The user's own line counts too: a change of case only is refused.
    if (anyLineMatches(*names, newName)) {
        platform_.messages.warn(
            QStringLiteral("That user already exists.  Please choose a different name."),
            editor::kUserExistsTitle);
        editor::showStoredName(*boxes_.userName, fromCp1252(oldName));
        boxes_.userName->setFocus();
        return false;
    }
    if (!platform_.files.exists(database.pathOf(UserFile::Passwords))) {
        editor::reportUnreadable(platform_, session_, messagePath(UserFile::Passwords));
        return false;
    }

    Status status = database.renameEntry(UserFile::Names, oldName, newName);
    if (status.ok()) {
        // The name part of the user's password line changes; the separator and code stay.
        const std::string newKey = upper1252(newName);
        status = database.rewrite(UserFile::Passwords, {},
                                  [&](const std::string& line) -> std::vector<std::string> {
                                      if (!passwordLineBelongsTo(line, oldName)) return {line};
                                      return {newKey + line.substr(oldName.size())};
                                  },
                                  {});
    }
    if (!status.ok()) {
        editor::reportFailedWrite(platform_, session_, status);
        return false;
    }
    session_.currentUser = newName;
    formerNames_.push_back(oldName);
    // The rename is written: a later Save in this opening must not test the name again, which
    // would find the user's own new line.
    nameChanged_ = false;
    EventLogs logs(platform_.files, session_.installDir, platform_.clock);
    (void)logs.AppendLogLine(LogFile::Admin, logmsg::userRenamed(oldName, newName));
    return true;
}

bool userOpsForm::changePassword() {
    const QString password = boxes_.userPass->text();
    if (password != boxes_.userConfirm->text()) {
        platform_.messages.warn(editor::kPasswordsDontMatchText, editor::kPasswordsDontMatchTitle);
        boxes_.userPass->setFocus();
        return false;
    }
    if (!editor::acceptPassword(platform_, password)) {
        boxes_.userPass->setFocus();
        return false;
    }
    const std::string& user = session_.currentUser;
    const std::string line =
        upper1252(user) + EncodePassword(toCp1252(password).value_or(std::string()));
    UserDatabase database(platform_.files, session_.installDir);
    const Status status = database.replacePasswordLine(user, line);
    if (!status.ok()) {
        editor::reportFailedWrite(platform_, session_, status);
        return false;
    }
    EventLogs logs(platform_.files, session_.installDir, platform_.clock);
    (void)logs.AppendLogLine(LogFile::Admin, logmsg::passwordChanged(user));
    return true;
}

bool userOpsForm::writeRights() {
    UserDatabase database(platform_.files, session_.installDir);
    EventLogs logs(platform_.files, session_.installDir, platform_.clock);
    const std::string& user = session_.currentUser;
    // Every branch runs on every Save, changed or not; each log line follows its file.
    for (const editor::FlagSetting& setting : editor::flagSettings(editor::rightsShown(boxes_))) {
        const Status status = editor::applyFlag(database, setting, user, formerNames_);
        if (!status.ok()) {
            editor::reportFailedWrite(platform_, session_, status);
            return false;
        }
        if (const auto message = rightsLogMessage(setting, user)) {
            (void)logs.AppendLogLine(LogFile::Admin, *message);
        }
    }
    formerNames_.clear();  // every flag file now knows the user by its current name only
    return true;
}

}  // namespace dw
