/*
 * Builds and runs the Preferences dialog: a welcome-message box and three check boxes in two
 * frames, plus Save, Cancel and a button for the security program. Form_Load shows the defaults,
 * then what LoadPreferences read, and warns when loading failed. Save checks the welcome message
 * with checkField and writes through SavePreferences, which also logs. It returns to the main
 * window only on success. Cancel, Esc and the close box leave without writing anything. The
 * security button builds the installation's command line and hands it to the platform launcher.
 */
#include "ui/prefs/progOpsForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "logs/eventlogs.h"
#include "platform/installfiles.h"
#include "status/failuretext.h"
#include "ui/common/controls.h"
#include "ui/common/designfonts.h"
#include "ui/common/dialogkeys.h"
#include "ui/common/twips.h"
#include "ui/platform/qtext1252.h"
#include "ui/prefs/prefslayout.h"

namespace dw {
namespace {

const QString kWelcomeTip =
    QStringLiteral("This is the message that each user is welcomed with at startup.");
const QString kInvalidWelcomeTitle = QStringLiteral("Invalid Welcome Message");

// Control characters are told apart by whether the typed text holds a CR or an LF. Every other
// refusal, including any unlisted one, is reported as a character outside Windows-1252.
QString whyWelcomeCannotBeStored(FieldRefusal refusal, const QString& message) {
    switch (refusal) {
        case FieldRefusal::TooLong:
            return QStringLiteral(
                "The welcome message can be at most 80 characters long.  Please "
                "shorten it.");
        case FieldRefusal::ControlCharacter:
            if (message.contains(QLatin1Char('\r')) || message.contains(QLatin1Char('\n'))) {
                return QStringLiteral(
                    "The welcome message must be a single line.  Please remove the "
                    "line break.");
            }
            return QStringLiteral(
                "The welcome message cannot contain a tab or any other control character.  "
                "Please remove it.");
        default:
            break;
    }
    return QStringLiteral(
        "The welcome message can only contain characters of the Windows-1252 character set.  "
        "Please change the message.");
}

}  // namespace

progOpsForm::progOpsForm(const DialogContext& context, QWidget* parent)
    : ProgramDialog(context, Closing::Unload, Activation::AtOnce, parent) {
    setObjectName(QStringLiteral("progOpsForm"));
    setWindowTitle(QStringLiteral("Preferences"));
    setFont(msSansSerif(8));
    buildControls();
    connect(saveButton_, &QPushButton::clicked, this, &progOpsForm::saveButton_click);
    connect(cancelButton_, &QPushButton::clicked, this, &progOpsForm::cancelButton_click);
    connect(securityButton_, &QPushButton::clicked, this, &progOpsForm::security_click);
    // The two handlers given are Save's and Cancel's, so the dialog's keys act like those buttons.
    new DialogKeys(
        *this, [this] { saveButton_click(); }, [this] { cancelButton_click(); });
}

void progOpsForm::buildControls() {
    using namespace prefslayout;
    setFixedSize(twipsSize(kDialogWidth, kDialogHeight));

    auto* startupFrame = frame(*this, "Frame1", QStringLiteral("Startup Options"), kStartupFrame);
    auto* welcomeLabel =
        label(*startupFrame, "Label1", QStringLiteral(" Welcome Message:"), kWelcomeLabel);
    welcomeLabel->setToolTip(kWelcomeTip);
    welcomeBox_ = new QLineEdit(startupFrame);
    welcomeBox_->setObjectName(QStringLiteral("welcomeMsg"));
    welcomeBox_->setGeometry(twipsRect(kWelcomeBox));
    // This limit is raised again by showSettings when a loaded message is longer.
    welcomeBox_->setMaxLength(static_cast<int>(kMaxWelcomeLength));
    welcomeBox_->setToolTip(kWelcomeTip);
    welcomeLabel->setBuddy(welcomeBox_);
    enableDoorwarden_ =
        checkBox(*startupFrame, "enableDoorwarden", QStringLiteral("&Enable Doorwarden"),
                 QStringLiteral("Use this box to enable/disable Doorwarden without removing the "
                                "commands from your startup files."),
                 kEnableBox);

    auto* adminFrame =
        frame(*this, "Frame2", QStringLiteral("Administration Options"), kAdministrationFrame);
    askForAdminPass_ =
        checkBox(*adminFrame, "askForAdminPass", QStringLiteral("Ask for &Password on Startup"),
                 QStringLiteral("When Doorwarden Administration starts, this box "
                                "determines if it will ask for the password or "
                                "not."),
                 kAskBox);
    confirmDel_ = checkBox(*adminFrame, "confirmDel", QStringLiteral("Confirm on &Delete"),
                           QStringLiteral("When you delete somebody, Doorwarden will ask first if "
                                          "this box is checked."),
                           kConfirmBox);

    securityButton_ = buttonAt(
        *this, "security", QStringLiteral("&Advanced Security..."), kSecurityButton,
        QStringLiteral("Lets you set up advanced security options such as a Strokeguard, and "
                       "install Doorwarden so that it runs at startup."));
    cancelButton_ = buttonAt(*this, "cancelButton", QStringLiteral("&Cancel"), kCancelButton);
    saveButton_ = buttonAt(*this, "saveButton", QStringLiteral("&Save"), kSaveButton);
    saveButton_->setDefault(true);

    // The tab order is set explicitly because it differs from the order of creation: Save comes
    // before Cancel, and the security button comes last.
    QWidget* chain[] = {welcomeBox_, enableDoorwarden_, askForAdminPass_, confirmDel_,
                        saveButton_, cancelButton_,     securityButton_};
    // Each step links one control to the next, so seven controls give six links.
    for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
}

// Rejecting the dialog closes it the same way Cancel does.
void progOpsForm::reject() {
    cancelButton_click();
}

void progOpsForm::Form_Load() {
    // The boxes start unchecked; what the files say is shown over that.
    showSettings(PrefSettings{});
    Preferences& prefs = context_.installation.prefs;
    // What was read is shown even when the status reports a failure; the warning then says that
    // nothing was changed.
    const LoadedPrefs loaded = LoadPreferences(prefs);
    showSettings(loaded.settings);
    if (!loaded.status.ok()) {
        context_.platform.messages.warn(fromCp1252(
            failureText(loaded.status, context_.session.installDir, Consequence::NothingChanged)));
    }
}

void progOpsForm::showSettings(const PrefSettings& settings) {
    // A longer message written elsewhere is shown whole; Save then asks to shorten it.
    const QString welcome = fromCp1252(settings.welcomeMessage);
    // For a limit of 80, a stored message of 95 characters raises the limit to 95 so the text is
    // not cut; a message of 20 characters keeps 80.
    welcomeBox_->setMaxLength(
        std::max(static_cast<int>(kMaxWelcomeLength), static_cast<int>(welcome.size())));
    welcomeBox_->setText(welcome);
    enableDoorwarden_->setChecked(settings.lockerEnabled);
    askForAdminPass_->setChecked(settings.askForPassword);
    confirmDel_->setChecked(settings.confirmDelete);
}

void progOpsForm::form_activate() {
    // Focus goes to the welcome box each time the dialog is activated.
    welcomeBox_->setFocus();
}

// The close box, Cancel and Esc: nothing is written, and the next showing reads the files.
void progOpsForm::Form_Unload() {
    context_.returnToMain();
}

void progOpsForm::cancelButton_click() {
    close();  // unloads through Form_Unload, as the close box does
}

std::optional<PrefSettings> progOpsForm::settingsShown() {
    const QString typed = welcomeBox_->text();
    // On a refusal this method shows the reason itself and returns nothing, so the caller only
    // needs to move the focus back.
    const CheckedField welcome = checkField(Field::WelcomeMessage, typed.toStdString());
    if (!welcome.ok()) {
        context_.platform.messages.warn(whyWelcomeCannotBeStored(*welcome.refusal, typed),
                                        kInvalidWelcomeTitle);
        return std::nullopt;
    }
    // The message is the Windows-1252 text that checkField returns; the fields follow the order
    // that showSettings reads them in.
    return PrefSettings{welcome.text1252, enableDoorwarden_->isChecked(),
                        askForAdminPass_->isChecked(), confirmDel_->isChecked()};
}

void progOpsForm::saveButton_click() {
    const std::optional<PrefSettings> settings = settingsShown();
    if (!settings) {
        // Focus returns to the welcome box so that the refused text can be changed at once.
        welcomeBox_->setFocus();
        return;
    }
    Preferences& prefs = context_.installation.prefs;
    EventLogs& logs = context_.installation.logs;
    const Status status = SavePreferences(prefs, logs, *settings, context_.session.confirmOnDelete);
    if (!status.ok()) {
        // The dialog stays open with what was typed, so Save can be tried again. The save is
        // all or nothing: the files are as they were unless one could not be put back.
        context_.report(status, changeFailureConsequence(status));
        return;
    }
    // A save whose log entry was not written still closes the dialog, after the missed log is
    // reported.
    if (!status.logWritten()) {
        context_.reportLogMissed();
    }
    context_.returnToMain();  // stays loaded: the next showing shows these values without reading
                              // the files
}

void progOpsForm::security_click() {
    // The installation directory is followed directly by the security program path, which is the
    // only form the launcher accepts for it.
    const std::string commandLine =
        context_.session.installDir.text() + std::string(openedPath(InstallFile::SecurityProgram));
    const LaunchResult launch =
        context_.platform.launcher.start(commandLine, WindowStyle::NormalWithFocus);
    // Nothing is shown when the program started; otherwise the command tried is shown, converted
    // from Windows-1252.
    if (launch.started) return;
    context_.platform.messages.warn(
        QStringLiteral("The security program could not be started with the command line:  ") +
        fromCp1252(launch.commandTried));
}

}  // namespace dw
