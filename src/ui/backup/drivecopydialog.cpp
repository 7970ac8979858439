#include "ui/backup/drivecopydialog.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "ui/common/accessiblecombo.h"
#include "ui/common/controls.h"
#include "ui/common/designfonts.h"
#include "ui/common/dialogkeys.h"
#include "ui/common/twips.h"
#include "ui/platform/qtext1252.h"
#include "userdb/fieldrules.h"

namespace dw {
namespace {

// The client area and the controls, in twips.
constexpr int kWidth = 4800;
constexpr int kHeight = 2880;
constexpr int kMargin = 120;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kButtonTop = kHeight - kMargin - kButtonHeight;
constexpr int kDriveTop = 1620;

}  // namespace

DriveCopyDialog::DriveCopyDialog(const DialogContext& context, std::unique_ptr<BackupDrives> drives,
                                 const Captions& captions)
    : ProgramDialog(context, Closing::Unload), drives_(std::move(drives)) {
    setObjectName(QString::fromLatin1(captions.dialogName));
    setWindowTitle(captions.title);
    setFont(msSansSerif(8));
    setFixedSize(twipsSize(kWidth, kHeight));
    buildControls(captions);
    // Enter in the open drive list only chooses a drive; the action waits for its own Enter.
    auto* keys = new DialogKeys(
        *this, [this] { runAction(); }, [this] { unload(); });
    keys->letEnterChooseInOpenLists();
}

void DriveCopyDialog::buildControls(const Captions& captions) {
    explanation_ = new QLabel(captions.explanation, this);
    explanation_->setObjectName(QStringLiteral("Label1"));
    explanation_->setWordWrap(true);
    explanation_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    explanation_->setGeometry(twipsRect(kMargin, kMargin, kWidth - 2 * kMargin, 1335));

    driveLabel_ = new QLabel(QStringLiteral("Drive:"), this);
    driveLabel_->setObjectName(QStringLiteral("Label2"));
    driveLabel_->setGeometry(twipsRect(kMargin, kDriveTop + 30, 600, 255));

    driveList_ = new DriveList(*drives_, this);
    driveList_->setGeometry(twipsRect(780, kDriveTop, kWidth - 780 - kMargin, 315));
    driveLabel_->setBuddy(driveList_);
    nameComboBox(*driveList_, QStringLiteral("Drive"));

    cancelButton_ = buttonAt(
        *this, "command3d1", captions.cancel,
        QRect(kWidth - kMargin - 2 * kButtonWidth - 60, kButtonTop, kButtonWidth, kButtonHeight));
    actionButton_ =
        buttonAt(*this, captions.actionName, captions.action,
                 QRect(kWidth - kMargin - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight));
    actionButton_->setDefault(true);  // Enter belongs to the dialog, see DialogKeys

    setTabOrder(driveList_, actionButton_);
    setTabOrder(actionButton_, cancelButton_);

    connect(actionButton_, &QPushButton::clicked, this, [this] { runAction(); });
    connect(cancelButton_, &QPushButton::clicked, this, &DriveCopyDialog::unload);
}

void DriveCopyDialog::reject() {
    unload();
}

void DriveCopyDialog::unload() {
    close();
}

// Each loading lists the drives afresh: a disk may have been inserted since the last opening.
void DriveCopyDialog::Form_Load() {
    context_.mainWindow.disableMainWindow();
    driveList_->refill(QDir(context_.session.installDir.root()).absolutePath());
}

void DriveCopyDialog::form_activate() {
    driveList_->setFocus();
}

void DriveCopyDialog::Form_Unload() {
    context_.mainWindow.returnFromDialog();
}

std::optional<BackupDisk> DriveCopyDialog::selectedDisk() const {
    const QString root = driveList_->selectedRoot();
    // Never the working directory, which an empty path would stand for.
    if (backupFolderRefusal(root.toStdString())) return std::nullopt;
    // A letter and a colon alone name the drive's current directory; the backup goes to its root.
    const bool driveLetter = root.size() == 2 && root[1] == QLatin1Char(':');
    const QString directory = driveLetter ? root + QLatin1Char('/') : root;
    return BackupDisk{QDir(directory).filesystemPath(),
                      toCp1252Lossy(QDir::toNativeSeparators(root))};
}

}  // namespace dw
