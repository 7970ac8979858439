#pragma once
// What the New User and User Options dialogs have in common: the two frames with their boxes,
// the layout in twips, and the tests a name or a password must pass before it reaches the files.
// The way back to the main window and the failure messages are the dialog context's.

#include <QRect>
#include <QString>
#include <string>

#include "ui/platform/platform.h"
#include "userdb/adduser.h"
#include "userdb/fieldrules.h"
#include "userdb/userrights.h"

class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dw::editor {

// The most characters the administrator can type into a name or password box.
inline constexpr int kMaxTypedLength = 18;
// Shows `name` whole in a box whose typing limit it may exceed; the limit then stays at the
// name's length, so that typing can shorten the name but never lengthen it beyond 18.
void showStoredName(QLineEdit& box, const QString& name);

// The size of the dialog's client area, in twips.
inline constexpr int kDialogWidth = 4695;
inline constexpr int kDialogHeight = 4335;
// Where the row of buttons under the two frames starts, and each button's size.
inline constexpr int kButtonTop = 3825;
inline constexpr int kButtonWidth = 1395;
inline constexpr int kButtonHeight = 375;

struct ToolTips {
    QString name;
    QString password;
    QString confirm;
    QString administrator;
    QString logIn;
    QString changePassword;
    QString mustChangePassword;
    QString repair;
};

// The two frames and their controls, created as children of the dialog.
struct UserBoxes {
    QGroupBox* userInfo = nullptr;  // "User Info"
    QLineEdit* userName = nullptr;
    QLineEdit* userPass = nullptr;
    QLineEdit* userConfirm = nullptr;
    QGroupBox* userOptions = nullptr;  // "User Options"
    QCheckBox* isAdmin = nullptr;
    QCheckBox* logIn = nullptr;
    QCheckBox* allowChangePass = nullptr;
    QCheckBox* mustChangePass = nullptr;
    QCheckBox* repair = nullptr;
};

UserBoxes buildUserBoxes(QDialog& dialog, const ToolTips& tips);

Rights rightsShown(const UserBoxes& boxes);
void showRights(const UserBoxes& boxes, const Rights& rights);

// Where a button of the row under the two frames stands, in twips, by its left edge.
QRect buttonPlace(int left);

// Tab order: the name and password boxes, the right check boxes, then `after` in order.
void setTabChain(const UserBoxes& boxes, std::initializer_list<QWidget*> after);

// Gives the dialog its fixed size. The dialog base centres it when it shows after a load.
void fixDialogSize(QDialog& dialog);

// The message for a name or password the data side refuses (fieldrules.h).
QString refusalMessage(Field field, FieldRefusal refusal);

// The message for a name or password refused on its way into the files (adduser.h).
void reportRefusal(Platform& platform, NewUserRefusal refusal);

// Refusals shown by both dialogs. Each returns false after telling the administrator, so a
// caller can write `if (!check(...)) return;`.
bool acceptName(Platform& platform, const QString& name);
bool acceptPassword(Platform& platform, const QString& password);

inline const QString kPasswordsDontMatchTitle = QStringLiteral("Passwords Don't Match");
inline const QString kPasswordsDontMatchText = QStringLiteral(
    "The passwords in the Password box and in the Confirm box do not match.  Please re-type "
    "them.");
inline const QString kUserExistsTitle = QStringLiteral("User Already Exists");
inline const QString kInvalidNameTitle = QStringLiteral("Invalid User Name");
inline const QString kInvalidPasswordTitle = QStringLiteral("Invalid Password");

}  // namespace dw::editor
