/*
 * Runs the database check from a dialog and keeps it responsive while it runs. Start calls
 * CheckDatabase directly on the window's thread and hands it two callbacks: ask turns each finding
 * into a message box and maps the answer back, and showProgress names the current stage and lets
 * queued events through. The Start button, the Close button, Esc and the close box share checking_
 * and closeRequested_. A close asked for during a run only sets the flag. The run then stops at
 * its next progress call, and the dialog closes once CheckDatabase has returned.
 */
#include "ui/check/frmCheckDB.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include "logs/eventlogs.h"
#include "status/failuretext.h"
#include "ui/common/controls.h"
#include "ui/common/designfonts.h"
#include "ui/common/dialogkeys.h"
#include "ui/common/twips.h"
#include "ui/platform/qtext1252.h"
#include "userdb/userfiles.h"

namespace dw {
namespace {

// The fixed client size, in twips, that Form_Load gives the window.
constexpr int kClientWidth = 4800;
constexpr int kClientHeight = 2055;
// How long a check may run before the window handles its events again.
constexpr qint64 kEventsEveryMs = 50;

const QString kIntroduction = QStringLiteral(
    "Click 'Start' to start checking Doorwarden's database files for errors.  If it finds any, "
    "it will report them and try to fix them.  Please backup Doorwarden's files before fixing "
    "any problems.");

// The two buttons stand side by side at the bottom right, by their left edges.
QRect buttonPlace(int left) {
    // Both buttons share a top and a size, and only the left edge differs: Close at 2130 ends at
    // 3345, so Start at 3465 leaves a gap of 120.
    return {left, 1560, 1215, 375};
}

// Only Yes becomes Answer::Yes; Ok, the sole answer of a box with just an OK button, counts as No.
Answer answerOf(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::Yes:
            return Answer::Yes;
        case MessageAnswer::Cancel:
            return Answer::Cancel;
        case MessageAnswer::Ok:
        case MessageAnswer::No:
            return Answer::No;
    }
    // Reached only for a value outside the listed ones, which is then treated as No.
    return Answer::No;
}

}  // namespace

frmCheckDB::frmCheckDB(const DialogContext& context, QWidget* parent)
    : ProgramDialog(context, Closing::Unload, Activation::AtOnce, parent) {
    setObjectName(QStringLiteral("frmCheckDB"));
    setWindowTitle(QStringLiteral("Check Database"));
    setFont(msSansSerif(8));

    introduction_ = new QLabel(kIntroduction, this);
    introduction_->setObjectName(QStringLiteral("Label1"));
    introduction_->setWordWrap(true);
    introduction_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    introduction_->setGeometry(twipsRect(120, 120, 4560, 1005));
    checkStage_ = new QLabel(this);
    checkStage_->setObjectName(QStringLiteral("checkStage"));
    checkStage_->setGeometry(twipsRect(120, 1170, 4560, 300));
    closeButton_ = buttonAt(*this, "command3d1", QStringLiteral("&Close"), buttonPlace(2130));
    startButton_ = buttonAt(*this, "startCheck", QStringLiteral("&Start"), buttonPlace(3465));
    // Start is the default button and comes first in the tab order, although Close stands to its
    // left.
    startButton_->setDefault(true);
    setTabOrder(startButton_, closeButton_);

    connect(startButton_, &QPushButton::clicked, this, &frmCheckDB::startCheck_click);
    connect(closeButton_, &QPushButton::clicked, this, &frmCheckDB::command3d1_click);
    // DialogKeys gets the same two actions as the buttons, so a key it handles passes through the
    // same guards as a click.
    new DialogKeys(
        *this, [this] { startCheck_click(); }, [this] { command3d1_click(); });
    loadNow();
}

// Esc goes through the Close action, so during a run it only asks the run to stop.
void frmCheckDB::reject() {
    command3d1_click();
}

void frmCheckDB::Form_Load() {
    setFixedSize(twipsSize(kClientWidth, kClientHeight));
    // Clears any stage text left over from an earlier run.
    checkStage_->clear();
    startButton_->setFocus();
}

void frmCheckDB::startCheck_click() {
    // CheckDatabase runs inside this call, and showProgress processes events, so a second Start
    // can arrive before the first one returns.
    if (checking_) return;  // Enter or a click while the window breathes during a check
    checking_ = true;
    // Reset so that a close asked for after an earlier run cannot stop this one.
    closeRequested_ = false;
    startButton_->setEnabled(false);

    UserDatabase& db = context_.installation.database;
    EventLogs& logs = context_.installation.logs;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // The progress callback holds sinceEvents by reference; it is only called during
    // CheckDatabase, while the timer is still in scope.
    const CheckCallbacks callbacks{[this](const Finding& finding) { return ask(finding); },
                                   [this, &sinceEvents](const CheckProgress& progress) {
                                       return showProgress(progress, sinceEvents);
                                   }};
    const CheckResult result = CheckDatabase(db, logs, callbacks);

    // checking_ is cleared before close(), because closeEvent refuses to close while it is set.
    checking_ = false;
    checkStage_->clear();
    startButton_->setEnabled(true);
    // A run stopped by a close ends without a report.
    if (closeRequested_) {
        close();
        return;
    }
    reportEnd(result);
}

Answer frmCheckDB::ask(const Finding& finding) {
    // A question finding gets Yes, No and Cancel with Yes as default; any other finding gets an OK
    // box, with the information icon only for NoAdministrators.
    const bool question = isQuestion(finding.kind);
    const bool information = finding.kind == FindingKind::NoAdministrators;
    const MessageAnswer answer = context_.platform.messages.show(
        {fromCp1252(findingText(finding)), fromCp1252(findingTitle(finding.kind)),
         information ? MessageIcon::Information : MessageIcon::Exclamation,
         question ? MessageButtons::YesNoCancel : MessageButtons::Ok,
         question ? MessageAnswer::Yes : MessageAnswer::Ok});
    return answerOf(answer);
}

bool frmCheckDB::showProgress(const CheckProgress& progress, QElapsedTimer& sinceEvents) {
    const QString text = fromCp1252(stageText(progress.stage));
    // A new stage updates the label and lets events through at once; a repeated stage lets them
    // through only after 50 ms. For example, calls at 10 ms and 30 ms do nothing, and a call at 55
    // ms processes events and restarts the timer.
    const bool newStage = checkStage_->text() != text;
    if (newStage) checkStage_->setText(text);
    if (newStage || sinceEvents.elapsed() >= kEventsEveryMs) {
        QCoreApplication::processEvents();
        sinceEvents.restart();
    }
    // False tells CheckDatabase to stop once Close, Esc or the close box has asked for it.
    return !closeRequested_;
}

void frmCheckDB::reportEnd(const CheckResult& result) {
    // Said once per run, however many deletions it missed.
    if (result.unloggedDeletion) {
        context_.reportLogMissed();
    }
    switch (result.outcome) {
        case CheckOutcome::Finished:
            context_.platform.messages.show(
                {fromCp1252(kCheckFinishedText), fromCp1252(kCheckFinishedTitle),
                 MessageIcon::Information, MessageButtons::Ok, MessageAnswer::Ok});
            return;
        case CheckOutcome::Failed: {
            // A deletion is all or nothing: only users deleted earlier in the run stay changed.
            const bool nothingDone = result.deletedUsers == 0 && result.removedEntries == 0;
            const Consequence consequence =
                nothingDone ? Consequence::NothingChanged : Consequence::DeletionStopped;
            context_.report(result.status, consequence);
            return;
        }
        // Nothing is shown for these outcomes.
        case CheckOutcome::NoUsers:
        case CheckOutcome::Cancelled:
            return;
    }
}

void frmCheckDB::command3d1_click() {
    if (checking_) {
        closeRequested_ = true;  // the run stops at its next step, then the dialog closes
        return;
    }
    close();
}

// The close box passes through here: during a run it is refused and recorded, and the run's end
// then calls close() again.
void frmCheckDB::closeEvent(QCloseEvent* event) {
    if (checking_) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    ProgramDialog::closeEvent(event);
}

void frmCheckDB::Form_Unload() {
    // Each way the dialog unloads gives the main window back here.
    context_.mainWindow.returnFromDialog();
}

}  // namespace dw
