#include "ui/backup/drivecopydialog.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "ui/common/accessiblecombo.h"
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

DriveCopyDialog::DriveCopyDialog(Platform& platform, Session& session, MainWindowLink& mainWindow,
                                 std::unique_ptr<BackupDrives> drives, const Captions& captions)
    : ProgramDialog(Closing::Unload),
      platform_(platform),
      session_(session),
      mainWindow_(mainWindow),
      drives_(std::move(drives)) {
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
    label1_ = new QLabel(captions.explanation, this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->setGeometry(twipsRect(kMargin, kMargin, kWidth - 2 * kMargin, 1335));

    label2_ = new QLabel(QStringLiteral("Drive:"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(twipsRect(kMargin, kDriveTop + 30, 600, 255));

    drive1_ = new DriveList(*drives_, this);
    drive1_->setGeometry(twipsRect(780, kDriveTop, kWidth - 780 - kMargin, 315));
    label2_->setBuddy(drive1_);
    nameComboBox(*drive1_, QStringLiteral("Drive"));

    command3d1_ = new QPushButton(captions.cancel, this);
    command3d1_->setObjectName(QStringLiteral("command3d1"));
    command3d1_->setAutoDefault(false);
    command3d1_->setGeometry(twipsRect(kWidth - kMargin - 2 * kButtonWidth - 60, kButtonTop,
                                       kButtonWidth, kButtonHeight));

    action_ = new QPushButton(captions.action, this);
    action_->setObjectName(QString::fromLatin1(captions.actionName));
    action_->setAutoDefault(false);  // Enter belongs to the dialog, see DialogKeys
    action_->setDefault(true);
    action_->setGeometry(
        twipsRect(kWidth - kMargin - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight));

    setTabOrder(drive1_, action_);
    setTabOrder(action_, command3d1_);

    connect(action_, &QPushButton::clicked, this, [this] { runAction(); });
    connect(command3d1_, &QPushButton::clicked, this, &DriveCopyDialog::unload);
}

void DriveCopyDialog::reject() {
    unload();
}

void DriveCopyDialog::unload() {
    close();
}

// Each loading lists the drives afresh: a disk may have been inserted since the last opening.
void DriveCopyDialog::Form_Load() {
    mainWindow_.disableMainWindow();
    drive1_->refill(QDir(session_.installDir.root()).absolutePath());
}

void DriveCopyDialog::form_activate() {
    drive1_->setFocus();
}

void DriveCopyDialog::Form_Unload() {
    mainWindow_.returnFromDialog();
}

std::optional<BackupDisk> DriveCopyDialog::selectedDisk() const {
    const QString root = drive1_->selectedRoot();
    // Never the working directory, which an empty path would stand for.
    if (backupFolderRefusal(root.toStdString())) return std::nullopt;
    // A letter and a colon alone name the drive's current directory; the backup goes to its root.
    const bool driveLetter = root.size() == 2 && root[1] == QLatin1Char(':');
    const QString directory = driveLetter ? root + QLatin1Char('/') : root;
    return BackupDisk{QDir(directory).filesystemPath(),
                      toCp1252Lossy(QDir::toNativeSeparators(root))};
}

}  // namespace dw
