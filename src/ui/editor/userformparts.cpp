/*
 * Builds the controls that both user dialogs share, and turns a refused name or password into a
 * warning. buildUserBoxes creates the two frames as children of the dialog, placing each row by
 * its index in twips. rightsShown and showRights carry the five rights between the check boxes and
 * a Rights value. acceptName and acceptPassword run checkField and warn on a refusal.
 * reportRefusal maps a refusal met on the way into the files onto the same texts through
 * refusalMessage. No function keeps state of its own.
 */
#include "ui/editor/userformparts.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/common/twips.h"
#include "ui/passwordecho.h"
#include "ui/platform/qtext1252.h"
#include "userdb/userfiles.h"

namespace dw::editor {
namespace {

// Inside the "User Info" frame: a caption at the left, its box to the right.
constexpr int kCaptionLeft = 120;
constexpr int kCaptionWidth = 1035;
constexpr int kBoxLeft = 1200;
constexpr int kBoxWidth = 3135;
constexpr int kRowHeight = 345;
constexpr int kFirstRowTop = 300;
constexpr int kRowStep = 405;

// Inside the "User Options" frame: one check box a row.
constexpr int kCheckLeft = 240;
constexpr int kCheckWidth = 4095;
constexpr int kCheckHeight = 300;
constexpr int kFirstCheckTop = 315;
constexpr int kCheckStep = 315;

QLineEdit* addTextRow(QGroupBox& frame, int row, const char* labelName, const QString& caption,
                      const char* boxName, const QString& toolTip) {
    // Rows lie kRowStep apart from kFirstRowTop: row 0 (Name) at 300, row 1 (Password) at 705 and
    // row 2 (Confirm) at 1110 twips. Each row is 345 high, which leaves a 60-twip gap between
    // rows.
    const int top = kFirstRowTop + row * kRowStep;
    auto* label = new QLabel(caption, &frame);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setGeometry(twipsRect(kCaptionLeft, top, kCaptionWidth, kRowHeight));
    auto* box = new QLineEdit(&frame);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setGeometry(twipsRect(kBoxLeft, top, kBoxWidth, kRowHeight));
    // Typing stops at 18 characters; showStoredName may raise this limit so that a longer stored
    // name still shows whole.
    box->setMaxLength(kMaxTypedLength);
    box->setToolTip(toolTip);
    label->setBuddy(box);  // the caption names the box for assistive technology
    return box;
}

QCheckBox* addCheckRow(QGroupBox& frame, int row, const char* objectName, const QString& caption,
                       const QString& toolTip) {
    auto* box = new QCheckBox(caption, &frame);
    box->setObjectName(QString::fromLatin1(objectName));
    // The check rows step by kCheckStep, which equals their height, so the boxes touch. Row 4
    // (Repair Account) starts at 315 + 4 × 315 = 1575 twips, inside the 1920-twip frame.
    box->setGeometry(
        twipsRect(kCheckLeft, kFirstCheckTop + row * kCheckStep, kCheckWidth, kCheckHeight));
    box->setToolTip(toolTip);
    return box;
}

}  // namespace

// Every control gets a frame as its Qt parent, and the frames get the dialog, so the dialog owns
// them all. The returned struct only holds pointers, which are valid while the dialog lives.
UserBoxes buildUserBoxes(QDialog& dialog, const ToolTips& tips) {
    UserBoxes boxes;
    boxes.userInfo = new QGroupBox(QStringLiteral("User Info"), &dialog);
    boxes.userInfo->setObjectName(QStringLiteral("Frame1"));
    boxes.userInfo->setGeometry(twipsRect(120, 120, 4455, 1575));
    boxes.userName =
        addTextRow(*boxes.userInfo, 0, "Label1", QStringLiteral("Name:"), "userName", tips.name);
    boxes.userPass = addTextRow(*boxes.userInfo, 1, "Label2", QStringLiteral("Password:"),
                                "userPass", tips.password);
    boxes.userConfirm = addTextRow(*boxes.userInfo, 2, "Label3", QStringLiteral("Confirm:"),
                                   "userConfirm", tips.confirm);
    // Both password boxes echo as stars; only the name box shows its text.
    echoAsStars(*boxes.userPass);
    echoAsStars(*boxes.userConfirm);

    boxes.userOptions = new QGroupBox(QStringLiteral("User Options"), &dialog);
    boxes.userOptions->setObjectName(QStringLiteral("Frame2"));
    // The second frame starts at 1785, below the first frame, which runs from 120 to 1695 (120 +
    // 1575).
    boxes.userOptions->setGeometry(twipsRect(120, 1785, 4455, 1920));
    QGroupBox& options = *boxes.userOptions;
    // The & in each caption marks its Alt-key mnemonic: A, L, P, M and R.
    boxes.isAdmin =
        addCheckRow(options, 0, "isAdmin", QStringLiteral("&Administrator"), tips.administrator);
    boxes.logIn =
        addCheckRow(options, 1, "logIn", QStringLiteral("Allow User to &Log In"), tips.logIn);
    boxes.allowChangePass =
        addCheckRow(options, 2, "allowChangePass", QStringLiteral("Allow User to Change &Password"),
                    tips.changePassword);
    boxes.mustChangePass =
        addCheckRow(options, 3, "mustChangePass",
                    QStringLiteral("&Must Change Password at Next Login"), tips.mustChangePassword);
    boxes.repair =
        addCheckRow(options, 4, "repair", QStringLiteral("&Repair Account"), tips.repair);
    return boxes;
}

// The braced list fills Rights in declaration order (administrator, mayLogIn, mayChangePassword,
// mustChangePassword, repairAccount), so these five reads must keep that order.
Rights rightsShown(const UserBoxes& boxes) {
    return {boxes.isAdmin->isChecked(), boxes.logIn->isChecked(),
            boxes.allowChangePass->isChecked(), boxes.mustChangePass->isChecked(),
            boxes.repair->isChecked()};
}

// The inverse of rightsShown: each right sets its own box, so rightsShown right after this gives
// back the same Rights.
void showRights(const UserBoxes& boxes, const Rights& rights) {
    boxes.isAdmin->setChecked(rights.administrator);
    boxes.logIn->setChecked(rights.mayLogIn);
    boxes.allowChangePass->setChecked(rights.mayChangePassword);
    boxes.mustChangePass->setChecked(rights.mustChangePassword);
    boxes.repair->setChecked(rights.repairAccount);
}

// The rectangle stays in twips. Every button shares kButtonTop and the size constants, so only the
// left edge sets buttons apart.
QRect buttonPlace(int left) {
    return {left, kButtonTop, kButtonWidth, kButtonHeight};
}

// 4695 by 4335 twips, converted by twipsSize; a fixed size means the administrator cannot resize
// the dialog.
void fixDialogSize(QDialog& dialog) {
    dialog.setFixedSize(twipsSize(kDialogWidth, kDialogHeight));
}

// Example: a 22-character stored name raises the limit to 22 and shows whole, while a 10-character
// name keeps the limit at 18. The limit is set before the text because QLineEdit truncates text
// set beyond its maximum length.
void showStoredName(QLineEdit& box, const QString& name) {
    box.setMaxLength(std::max(kMaxTypedLength, static_cast<int>(name.size())));
    box.setText(name);
}

// Password refusals take their own wording first. Any password refusal other than TooLong and
// ControlCharacter gets the Windows-1252 text.
QString refusalMessage(Field field, FieldRefusal refusal) {
    if (field == Field::Password) {
        switch (refusal) {
            case FieldRefusal::TooLong:
                return QStringLiteral(
                    "A password can be at most 18 characters long.  Please shorten it.");
            case FieldRefusal::ControlCharacter:
                return QStringLiteral(
                    "A password cannot contain the NUL character.  Please type the password "
                    "again.");
            default:
                return QStringLiteral(
                    "The password contains a character that cannot be stored.  Please use only "
                    "characters of the Windows-1252 character set.");
        }
    }
    // Name refusals: NotWindows1252 breaks out to the return after the switch. That return also
    // covers any value outside the listed enumerators.
    switch (refusal) {
        case FieldRefusal::Blank:
            return QStringLiteral("Can't create a blank user.");
        case FieldRefusal::TooLong:
            return QStringLiteral(
                "A user name can be at most 18 characters long.  Please shorten it.");
        case FieldRefusal::ControlCharacter:
            return QStringLiteral(
                "A user name cannot contain a line break, a tab or any other control character.  "
                "Please type the name again.");
        case FieldRefusal::Separator:
            return QStringLiteral(
                "A user name cannot contain the character \u00B5, which separates the name from "
                "the password in the password file.  Please choose another name.");
        case FieldRefusal::NotWindows1252:
            break;
    }
    return QStringLiteral(
        "A user name can only contain characters of the Windows-1252 character set.  Please "
        "choose another name.");
}

// Each NewUserRefusal becomes a field and a FieldRefusal, so both dialogs show the same text,
// under the field's title, as a refusal from checkField would.
void reportRefusal(Platform& platform, NewUserRefusal refusal) {
    const auto warnAbout = [&](Field field, FieldRefusal reason) {
        // A password refusal goes under "Invalid Password"; every other refusal goes under
        // "Invalid User Name".
        platform.messages.warn(refusalMessage(field, reason), field == Field::Password
                                                                  ? kInvalidPasswordTitle
                                                                  : kInvalidNameTitle);
    };
    switch (refusal) {
        case NewUserRefusal::BlankName:
            return warnAbout(Field::UserName, FieldRefusal::Blank);
        case NewUserRefusal::NameTooLong:
            return warnAbout(Field::UserName, FieldRefusal::TooLong);
        case NewUserRefusal::NameHasControl:
            return warnAbout(Field::UserName, FieldRefusal::ControlCharacter);
        case NewUserRefusal::NameHasSeparator:
            return warnAbout(Field::UserName, FieldRefusal::Separator);
        case NewUserRefusal::PasswordTooLong:
            return warnAbout(Field::Password, FieldRefusal::TooLong);
        case NewUserRefusal::PasswordHasNul:
            return warnAbout(Field::Password, FieldRefusal::ControlCharacter);
        case NewUserRefusal::PasswordNotWindows1252:
            return warnAbout(Field::Password, FieldRefusal::NotWindows1252);
        // Any refusal not named above is told as a name outside Windows-1252.
        default:
            return warnAbout(Field::UserName, FieldRefusal::NotWindows1252);
    }
}

bool acceptName(Platform& platform, const QString& name) {
    // toStdString gives UTF-8 bytes; checkField judges them, and checked.refusal is read only when
    // ok() is false.
    const CheckedField checked = checkField(Field::UserName, name.toStdString());
    if (checked.ok()) return true;
    platform.messages.warn(refusalMessage(Field::UserName, *checked.refusal), kInvalidNameTitle);
    return false;
}

// Works like acceptName, but for the Password field and under the password title.
bool acceptPassword(Platform& platform, const QString& password) {
    const CheckedField checked = checkField(Field::Password, password.toStdString());
    if (checked.ok()) return true;
    platform.messages.warn(refusalMessage(Field::Password, *checked.refusal),
                           kInvalidPasswordTitle);
    return false;
}

// Example: after = {save, cancel} makes a chain of nine widgets and eight setTabOrder calls,
// running userName → userPass → … → mustChangePass → save → cancel.
void setTabChain(const UserBoxes& boxes, std::initializer_list<QWidget*> after) {
    std::vector<QWidget*> chain = {boxes.userName,      boxes.userPass, boxes.userConfirm,
                                   boxes.isAdmin,       boxes.logIn,    boxes.allowChangePass,
                                   boxes.mustChangePass};
    chain.insert(chain.end(), after.begin(), after.end());
    // Each call links a widget to the one before it, starting at index 1, so an empty `after`
    // still chains the seven boxes.
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace dw::editor
