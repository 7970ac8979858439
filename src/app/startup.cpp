#include "app/startup.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/startupsequence.h"
#include "logs/eventlogs.h"
#include "logs/messages.h"
#include "status/failuretext.h"
#include "ui/common/centring.h"
#include "ui/common/designfonts.h"
#include "ui/platform/qtext1252.h"
#include "userdb/recovery.h"

// Resources compiled into a static library are registered by hand, outside any namespace.
static void registerSplashPictures() {
    Q_INIT_RESOURCE(splash);
}

namespace dw {
namespace {

QLabel* text(const QString& objectName, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(objectName);
    return label;
}

}  // namespace

startup::startup(Platform& platform, Session& session, QWidget* parent)
    : QWidget(parent),
      platform_(platform),
      session_(session),
      installation_(platform.files, session.installDir, platform.clock) {
    registerSplashPictures();
    setObjectName(QStringLiteral("startup"));
    setWindowTitle(QStringLiteral("Doorwarden Professional"));
    buildControls();
}

void startup::buildControls() {
    QLabel* title = text(QStringLiteral("Label1"), QStringLiteral("Doorwarden Pro 1.1"), this);
    title->setFont(timesNewRoman(26, true, false));
    QLabel* subtitle = text(QStringLiteral("Label2"), QStringLiteral("Administration"), this);
    subtitle->setFont(timesNewRoman(18, false, true));

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    QLabel* purpose = text(
        QStringLiteral("Label3"),
        QStringLiteral("Users, passwords, preferences and event logs\nfor the Doorwarden locker."),
        this);
    QLabel* adminsOnly =
        text(QStringLiteral("Label4"),
             QStringLiteral("Only administrators should change these settings."), this);
    QLabel* hint = text(QStringLiteral("Label5"), QStringLiteral("Press Continue to begin."), this);
    QFont small = hint->font();
    small.setItalic(true);
    hint->setFont(small);

    continueButton_ = new QPushButton(QStringLiteral("Continue"), this);
    continueButton_->setObjectName(QStringLiteral("command3d1"));
    continueButton_->setMinimumWidth(100);
    // Enter presses the focused button; outside a dialog a button only does so when told.
    continueButton_->setAutoDefault(true);
    connect(continueButton_, &QPushButton::clicked, this, &startup::command3d1_click);

    auto* pictures = new QVBoxLayout;
    pictures->addWidget(svgPicture(QStringLiteral("Image1"), QStringLiteral(":/splash/door.svg"),
                                   QSize(96, 144), QStringLiteral("A locked door"), this));
    pictures->addSpacing(8);
    pictures->addWidget(svgPicture(QStringLiteral("Image2"), QStringLiteral(":/splash/keys.svg"),
                                   QSize(96, 48), QStringLiteral("A ring of keys"), this));
    pictures->addStretch();

    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(subtitle);
    texts->addSpacing(6);
    texts->addWidget(rule);
    texts->addSpacing(6);
    texts->addWidget(purpose);
    texts->addSpacing(4);
    texts->addWidget(adminsOnly);
    texts->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(hint);
    buttonRow->addStretch();
    buttonRow->addWidget(continueButton_);
    texts->addLayout(buttonRow);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(18, 18, 18, 18);
    columns->setSpacing(20);
    columns->addLayout(pictures);
    columns->addLayout(texts);
    // The window is exactly as large as its contents need, so no caption is ever clipped.
    columns->setSizeConstraint(QLayout::SetFixedSize);
    continueButton_->setFocus();
}

void startup::Form_Load(std::string_view argumentText) {
    const InstallDir& dir = session_.installDir;
    if (platform_.singleInstance.anotherCopyRunning()) {
        platform_.messages.warn(fromCp1252(kOneCopyOnlyText));
        return endProgram();
    }

    StartupFiles files(platform_.files, dir);
    if (!files.dirIniOpens()) {
        platform_.messages.warn(fromCp1252(missingDirIniText(dir)),
                                fromCp1252(kMissingDirIniTitle));
        (void)files.recreateDirIni();  // the program ends either way; unreported as before
        return endProgram();
    }
    // A change stopped half-way is finished or undone before anything is read, and said once.
    // Where it cannot be (a change is running, or this user may not lock the data), the program
    // ends, as every command does, rather than show half of a change.
    const RecoveryResult recovery = RecoverStoppedChange(platform_.files, dir, installation_.logs);
    if (recovery.outcome != Recovery::NothingFound) {
        platform_.messages.warn(fromCp1252(recoveryText(recovery, dir)));
    }
    if (!readingMayGoOn(recovery)) return endProgram();

    centreOnScreen();
    hide();

    if (parseStartSwitch(argumentText) != StartSwitch::None) {
        // Both switches only start the companion security program; a failed start is silent.
        platform_.launcher.start(securityProgramCommand(dir), WindowStyle::NormalWithFocus);
        return endProgram();
    }

    const std::optional<AskForPassword> ask = files.readAskForPassword();
    if (!ask) {
        platform_.messages.warn(fromCp1252(missingProgIniText(dir)));
        (void)files.recreateProgIni();  // a failed re-creation is not reported; it ends anyway
        return endProgram();
    }

    show();
    const bool loginDialogWired =
        isSignalConnected(QMetaMethod::fromSignal(&startup::passwordRequired));
    if (*ask == AskForPassword::Yes && loginDialogWired) {
        hide();
        emit passwordRequired();
    }
}

void startup::command3d1_click() {
    const InstallDir& dir = session_.installDir;
    installation_.logs.AppendLogLine(LogFile::Admin, logmsg::kAdministrationOpened);

    StartupFiles files(platform_.files, dir);
    std::optional<std::string> confirmOnDelete = files.readConfirmOnDelete();
    if (!confirmOnDelete) {
        platform_.messages.warn(fromCp1252(missingDeleteIniText(dir)));
        Status created = files.recreateDeleteIni();
        if (created.ok()) confirmOnDelete = files.readConfirmOnDelete();
        if (!confirmOnDelete) {
            // Asking again would only show the same message for ever.
            if (created.ok())
                created = Status::failure(InstallFile::ConfirmDelete, FileOperation::Read);
            platform_.messages.warn(
                fromCp1252(failureText(created, dir, Consequence::ProgramEnds)));
            return endProgram();
        }
    }
    session_.confirmOnDelete = *confirmOnDelete;

    hide();
    if (mainWindow_ != nullptr) {
        mainWindow_->setEnabled(true);
        mainWindow_->show();
    }
}

void startup::closeEvent(QCloseEvent* event) {
    event->accept();
    endProgram();
}

void startup::centreOnScreen() {
    adjustSize();
    dw::centreOnScreen(*this);
}

void startup::endProgram() {
    if (!platform_.programEnd.ended()) platform_.programEnd.end();
}

}  // namespace dw
