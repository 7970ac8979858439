#pragma once
// The controls the New User and User Options dialogs share, as one table: the two frames with
// their captions, boxes and check boxes. Each dialog gives its own tool tips and its buttons.

#include <QString>
#include <optional>
#include <vector>

#include "support/dialogtestkit.h"

namespace dw::test {

struct EditorTips {
    QString name;
    QString password;
    QString confirm;
    QString administrator;
    QString logIn;
    QString changePassword;
    QString mustChangePassword;
    QString repair;
};

// `boxText` is what the three boxes hold when the table is checked (nullopt: not checked);
// `buttons` follow the shared rows.
inline std::vector<ControlRow> editorControlRows(const EditorTips& tips,
                                                 const std::optional<QString>& boxText,
                                                 const std::vector<ControlRow>& buttons) {
    std::vector<ControlRow> rows{
        {"Frame1", "QGroupBox", QStringLiteral("User Info")},
        {"Frame2", "QGroupBox", QStringLiteral("User Options")},
        {"Label1", "QLabel", QStringLiteral("Name:")},
        {"Label2", "QLabel", QStringLiteral("Password:")},
        {"Label3", "QLabel", QStringLiteral("Confirm:")},
        {"userName", "QLineEdit", boxText, tips.name},
        {"userPass", "QLineEdit", boxText, tips.password},
        {"userConfirm", "QLineEdit", boxText, tips.confirm},
        {"isAdmin", "QCheckBox", QStringLiteral("&Administrator"), tips.administrator},
        {"logIn", "QCheckBox", QStringLiteral("Allow User to &Log In"), tips.logIn},
        {"allowChangePass", "QCheckBox", QStringLiteral("Allow User to Change &Password"),
         tips.changePassword},
        {"mustChangePass", "QCheckBox", QStringLiteral("&Must Change Password at Next Login"),
         tips.mustChangePassword},
        {"repair", "QCheckBox", QStringLiteral("&Repair Account"), tips.repair},
    };
    rows.insert(rows.end(), buttons.begin(), buttons.end());
    return rows;
}

}  // namespace dw::test
