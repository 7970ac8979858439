#include "ui/logs/logsForm.h"

#include <QGroupBox>
#include <QPushButton>

#include "status/failuretext.h"
#include "ui/common/designfonts.h"
#include "ui/common/dialogkeys.h"
#include "ui/common/texteditor.h"
#include "ui/common/twips.h"
#include "ui/platform/qtext1252.h"

namespace dw {
namespace {

// The client area holds the two-by-two grid with a 120-twip margin all round.
constexpr int kClientWidth = 4935;
constexpr int kClientHeight = 1815;

QString clearedText(LogFile log) {
    switch (log) {
        case LogFile::Admin:
            return QStringLiteral("Administration Log Cleared.");
        case LogFile::Locker:
            return QStringLiteral("Startup Log Cleared.");
        case LogFile::Error:
            return QStringLiteral("Error Log Cleared.");
    }
    return {};
}

QPushButton* makeButton(QWidget& parent, const char* name, const QString& caption, QRect twips) {
    auto* button = new QPushButton(caption, &parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    // Enter belongs to the dialog's default button, whichever button has the focus.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

logsForm::logsForm(Platform& platform, Session& session, MainWindowLink& mainWindow,
                   QWidget* parent)
    : ProgramDialog(Closing::Unload, Activation::AtOnce, parent),
      platform_(platform),
      session_(session),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("logsForm"));
    setWindowTitle(QStringLiteral("Doorwarden Logs"));
    setFont(msSansSerif(8));

    close_ = makeButton(*this, "close", QStringLiteral("&Close"), QRect(2520, 960, 2295, 735));
    close_->setDefault(true);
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
    QWidget* chain[] = {close_,        admin.view, admin.clear, startup.view,
                        startup.clear, error.view, error.clear};
    for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);

    connect(close_, &QPushButton::clicked, this, &logsForm::close_click);
    new DialogKeys(
        *this, [this] { close_click(); }, [this] { close_click(); });
    loadNow();
}

logsForm::LogGroup logsForm::addGroup(const char* frameName, const QString& caption, QRect twips,
                                      const char* viewName, const char* clearName, LogFile log) {
    QGroupBox* frame = designedFrame(caption, this);
    frame->setObjectName(QString::fromLatin1(frameName));
    frame->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    QPushButton* view =
        makeButton(*frame, viewName, QStringLiteral("View"), QRect(120, 240, 975, 375));
    QPushButton* clear =
        makeButton(*frame, clearName, QStringLiteral("Clear"), QRect(1200, 240, 975, 375));
    // Three "View" and three "Clear" buttons: a screen reader tells them apart by their log.
    view->setAccessibleName(QStringLiteral("View ") + caption);
    clear->setAccessibleName(QStringLiteral("Clear ") + caption);
    connect(view, &QPushButton::clicked, this, [this, log] { viewLog(log); });
    connect(clear, &QPushButton::clicked, this, [this, log] { clearLog(log); });
    return {frame, view, clear};
}

void logsForm::reject() {
    close_click();
}

void logsForm::Form_Load() {
    setFixedSize(twipsSize(kClientWidth, kClientHeight));
    close_->setFocus();
}

void logsForm::viewLog(LogFile log) {
    viewTextFile(platform_, session_.installDir, relativePath(log));
}

// No question first. A log that cannot be written is named, and no "Log Cleared" box claims
// otherwise.
void logsForm::clearLog(LogFile log) {
    EventLogs logs(platform_.files, session_.installDir, platform_.clock);
    if (!logs.clear(log)) {
        const Status failed = Status::failure(installFile(log), FileOperation::Write);
        platform_.messages.warn(
            fromCp1252(failureText(failed, session_.installDir, Consequence::NothingChanged)));
        return;
    }
    platform_.messages.show({clearedText(log), QStringLiteral("Log Cleared"),
                             MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok});
}

// "&Close" hides the dialog and keeps it loaded.
void logsForm::close_click() {
    hide();
    mainWindow_.returnFromDialog();
}

// The close box unloads the dialog.
void logsForm::Form_Unload() {
    mainWindow_.returnFromDialog();
}

}  // namespace dw
