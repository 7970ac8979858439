/*
 * Builds the Logs dialog as a two-by-two grid of twip rectangles: three framed groups, each with a
 * View and a Clear button for one log, and a "&Close" button in the fourth cell. addGroup makes
 * each group and binds both of its buttons to viewLog or clearLog with that group's LogFile
 * captured. viewLog opens the log file in the system text editor, and clearLog empties it through
 * the installation's event logs. Close, both DialogKeys actions and reject all go through
 * close_click, and Form_Unload hands control back to the main window.
 */
#include "ui/logs/logsForm.h"

#include <QGroupBox>
#include <QPushButton>

#include "status/failuretext.h"
#include "ui/common/controls.h"
#include "ui/common/designfonts.h"
#include "ui/common/dialogkeys.h"
#include "ui/common/texteditor.h"
#include "ui/common/twips.h"
#include "ui/platform/qtext1252.h"

namespace dw {
namespace {

// The client area holds the two-by-two grid with a 120-twip margin all round.
constexpr int kClientWidth = 4935;
// Derived from the grid: width 4935 = 2520 (second column's left) + 2295 (frame width) + 120, and
// height 1815 = 960 (second row's top) + 735 (frame height) + 120.
constexpr int kClientHeight = 1815;

// The text of the box shown after a successful clear. The Locker log is called "Startup Log" here,
// while its group's caption reads "Login Events".
QString clearedText(LogFile log) {
    switch (log) {
        case LogFile::Admin:
            return QStringLiteral("Administration Log Cleared.");
        case LogFile::Locker:
            return QStringLiteral("Startup Log Cleared.");
        case LogFile::Error:
            return QStringLiteral("Error Log Cleared.");
    }
    // Reached only for a value outside the three enumerators, which gives an empty text.
    return {};
}

}  // namespace

logsForm::logsForm(const DialogContext& context, QWidget* parent)
    : ProgramDialog(context, Closing::Unload, Activation::AtOnce, parent) {
    setObjectName(QStringLiteral("logsForm"));
    setWindowTitle(QStringLiteral("Doorwarden Logs"));
    setFont(msSansSerif(8));

    // Same size as a frame, so it fills the grid's bottom-right cell.
    closeButton_ = buttonAt(*this, "close", QStringLiteral("&Close"), QRect(2520, 960, 2295, 735));
    closeButton_->setDefault(true);
    const LogGroup admin =
        addGroup("Frame1", QStringLiteral("Admin Log"), QRect(120, 120, 2295, 735), "viewAdmin",
                 "clearAdmin", LogFile::Admin);
    const LogGroup startup =
        addGroup("Frame2", QStringLiteral("Login Events"), QRect(2520, 120, 2295, 735),
                 "viewStartup", "clearStartup", LogFile::Locker);
    const LogGroup error =
        addGroup("Frame3", QStringLiteral("Error Log"), QRect(120, 960, 2295, 735), "viewError",
                 "clearError", LogFile::Error);

    // The focus starts on "&Close", then each group's View and Clear in turn.
    QWidget* chain[] = {closeButton_,  admin.view, admin.clear, startup.view,
                        startup.clear, error.view, error.clear};
    // Links each neighbour pair: seven widgets give six calls, from Close to admin.view through to
    // error.view and error.clear.
    for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);

    connect(closeButton_, &QPushButton::clicked, this, &logsForm::close_click);
    // Both key actions hide the dialog by the same path as the Close button.
    new DialogKeys(
        *this, [this] { close_click(); }, [this] { close_click(); });
    loadNow();
}

logsForm::LogGroup logsForm::addGroup(const char* frameName, const QString& caption, QRect twips,
                                      const char* viewName, const char* clearName, LogFile log) {
    QGroupBox* frame = designedFrame(caption, this);
    frame->setObjectName(QString::fromLatin1(frameName));
    // The View and Clear rectangles below are relative to this frame, not to the dialog.
    frame->setGeometry(twipsRect(twips));
    QPushButton* view =
        buttonAt(*frame, viewName, QStringLiteral("View"), QRect(120, 240, 975, 375));
    QPushButton* clear =
        buttonAt(*frame, clearName, QStringLiteral("Clear"), QRect(1200, 240, 975, 375));
    // Three "View" and three "Clear" buttons: a screen reader tells them apart by their log.
    view->setAccessibleName(QStringLiteral("View ") + caption);
    clear->setAccessibleName(QStringLiteral("Clear ") + caption);
    // The log is captured by value, so each lambda keeps its own group's log after addGroup
    // returns.
    connect(view, &QPushButton::clicked, this, [this, log] { viewLog(log); });
    connect(clear, &QPushButton::clicked, this, [this, log] { clearLog(log); });
    return {frame, view, clear};
}

// Esc takes the same path as "&Close".
void logsForm::reject() {
    close_click();
}

void logsForm::Form_Load() {
    // The size is fixed at load, from the grid's derived width and height.
    setFixedSize(twipsSize(kClientWidth, kClientHeight));
    closeButton_->setFocus();
}

void logsForm::viewLog(LogFile log) {
    viewTextFile(context_.platform, context_.session.installDir, relativePath(log));
}

// No question first. A log that cannot be written is named, and no "Log Cleared" box claims
// otherwise.
void logsForm::clearLog(LogFile log) {
    EventLogs& logs = context_.installation.logs;
    // On failure, the report names the log's file and says nothing changed, and the confirmation
    // box is skipped.
    if (!logs.clear(log)) {
        const Status failed = Status::failure(installFile(log), FileOperation::Write);
        context_.report(failed, Consequence::NothingChanged);
        return;
    }
    context_.platform.messages.show({clearedText(log), QStringLiteral("Log Cleared"),
                                     MessageIcon::Information, MessageButtons::Ok,
                                     MessageAnswer::Ok});
}

// "&Close" hides the dialog and keeps it loaded.
void logsForm::close_click() {
    context_.returnToMain();
}

// The close box unloads the dialog.
void logsForm::Form_Unload() {
    context_.mainWindow.returnFromDialog();
}

}  // namespace dw
