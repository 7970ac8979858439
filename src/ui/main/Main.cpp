#include "ui/main/Main.h"

#include "ui/editor/newUserForm.h"
#include "ui/editor/userOpsForm.h"
#include "ui/gate/frmALock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>

#include "ui/main/loglabel.h"
#include "ui/main/toolbarpicture.h"
#include "ui/main/twips.h"

// The toolbar drawings live in a static library; their resources must be registered by hand.
static void registerMainIcons() {
    Q_INIT_RESOURCE(mainicons);
}

namespace dw {
namespace {

// The client area below the menu bar, in twips.
constexpr int kClientWidth = 6105;
constexpr int kClientHeight = 4095;

struct CountRow {
    const char* captionName;
    QString caption;
    const char* countName;
    QString captionTip;
    QString countTip;
};

QLabel* makeLabel(const char* name, const QString& text, const QString& tip, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(tip);
    return label;
}

QGridLayout* countGrid(QGroupBox* frame) {
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(8, 2, 8, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(1, 1);
    return grid;
}

// A caption and its count on one row. The caption is the count's buddy, so that assistive
// technology reads the count as the number it is, labelled by the caption.
QLabel* addCountRow(QGridLayout* grid, const CountRow& row, const QString& initial,
                    QLabel* caption) {
    const int rowIndex = grid->rowCount();
    auto* count = makeLabel(row.countName, initial, row.countTip, grid->parentWidget());
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setBuddy(count);
    grid->addWidget(caption, rowIndex, 0);
    grid->addWidget(count, rowIndex, 1);
    return count;
}

}  // namespace

Main::Main(Platform& platform, Session& session, QWidget* parent)
    : QMainWindow(parent),
      platform_(platform),
      session_(session),
      users_(platform.files, session.installDir) {
    registerMainIcons();
    setWindowTitle(QStringLiteral("Doorwarden Professional"));
    QFont designFont = font();  // the window was designed for 8.25 point text
    designFont.setPointSizeF(8.25);
    setFont(designFont);
    buildWindow();
    connectCommands();
    qApp->installEventFilter(this);
    centreOnScreen();
}

Main::~Main() {
    qApp->removeEventFilter(this);
}

void Main::buildWindow() {
    menus_ = buildMainMenus(menuBar());
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    client->setMouseTracking(true);
    hoverRules_.insert(client, Hover::AllBlue);
    setCentralWidget(client);
    buildPictures(client);
    buildUserList(client);
    buildUserStatistics(client)->setGeometry(twipsRect(2400, 960, 3615, 1575));
    buildLogStatistics(client)->setGeometry(twipsRect(2400, 2760, 3615, 1095));
    // The window keeps the size it was designed for.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

void Main::buildUserList(QWidget* client) {
    userList_ = new QListWidget(client);
    userList_->setObjectName(QStringLiteral("userList"));
    userList_->setToolTip(QStringLiteral("This is a list of all of your users."));
    userList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    userList_->setUniformItemSizes(true);  // keeps lists of many thousand users quick
    userList_->setContextMenuPolicy(Qt::CustomContextMenu);
    userList_->setGeometry(twipsRect(120, 960, 2175, 2985));
    userList_->viewport()->setMouseTracking(true);
    hoverRules_.insert(userList_->viewport(), Hover::AllBlue);
}

QGroupBox* Main::buildUserStatistics(QWidget* client) {
    auto* frame = new QGroupBox(QStringLiteral("User Statistics"), client);
    frame->setObjectName(QStringLiteral("Frame1"));
    QGridLayout* grid = countGrid(frame);
    const QString users = QStringLiteral("Total Number of Users.");
    const QString admins = QStringLiteral("Total Number of Administrators.");
    const QString disabled = QStringLiteral("Total Number of Disabled Users.");
    const QString canChange =
        QStringLiteral("Total umber of Users That Can Change Their Password.");
    const QString mustChange =
        QStringLiteral("Total Number of Users That Will Be Forced to Change Their Passwords.");
    const CountRow rows[] = {
        {"totalUsersLabel", QStringLiteral("Total Users:"), "userNumber", users, users},
        {"Label1", QStringLiteral("Total Administrators:"), "adminNumber", admins, admins},
        {"Label2", QStringLiteral("Disabled Users:"), "disabledNumber", disabled, disabled},
        {"Label3", QStringLiteral("Users that can change password:"), "cpassNumber", canChange,
         canChange},
        {"Label4", QStringLiteral("Users that must change password:"), "mcpassNumber", mustChange,
         mustChange},
    };
    QLabel** counts[] = {&userNumber_, &adminNumber_, &disabledNumber_, &cpassNumber_,
                         &mcpassNumber_};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        QLabel* caption =
            makeLabel(rows[i].captionName, rows[i].caption, rows[i].captionTip, frame);
        *counts[i] = addCountRow(grid, rows[i], QStringLiteral("0"), caption);
        // Pointing at a user count or its caption returns the log labels to blue.
        for (QLabel* label : {caption, *counts[i]}) {
            label->setMouseTracking(true);
            hoverRules_.insert(label, Hover::AllBlue);
        }
    }
    return frame;
}

QGroupBox* Main::buildLogStatistics(QWidget* client) {
    auto* frame = new QGroupBox(QStringLiteral("Log Statistics"), client);
    frame->setObjectName(QStringLiteral("Frame2"));
    QGridLayout* grid = countGrid(frame);
    const QString admin = QStringLiteral("Total Number of Administrator Log Events.");
    const QString errors = QStringLiteral("Total Number of Error Log Events.");
    const CountRow rows[] = {
        {"Label5", QStringLiteral("Login  Events:"), "startNumber",
         QStringLiteral("Total Number of Login Events."),
         QStringLiteral("Total Number of Startup Log Events.")},
        {"Label6", QStringLiteral("Admin Log Events:"), "adminLNumber", admin, admin},
        {"Label7", QStringLiteral("Error Log Events:"), "errorNumber", errors, errors},
    };
    QLabel** counts[] = {&startNumber_, &adminLNumber_, &errorNumber_};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        auto* caption = new LogLabel(QString::fromLatin1(rows[i].captionName), rows[i].caption,
                                     rows[i].captionTip, frame);
        caption->setMouseTracking(true);
        hoverRules_.insert(caption, Hover::Highlight);
        logLabels_[i] = caption;
        *counts[i] = addCountRow(grid, rows[i], QStringLiteral("-1"), caption);
    }
    return frame;
}

void Main::buildPictures(QWidget* client) {
    struct PictureRow {
        const char* name;
        int leftTwips;
        const char* drawing;
        const char* tip;
        void (Main::*command)();
        bool ready;  // whether the command works in this build
    };
    const PictureRow rows[] = {
        {"Image1", 120, ":/main/icons/newuser.svg", "New...", &Main::newCommand, true},
        {"Image2", 1200, ":/main/icons/openuser.svg", "Open...", &Main::openCommand, true},
        {"Image3", 2280, ":/main/icons/deleteuser.svg", "Delete...", &Main::deleteCommand, true},
        {"Image4", 3360, ":/main/icons/preferences.svg", "Preferences...",
         &Main::preferencesCommand, false},
        {"Image5", 4320, ":/main/icons/logs.svg", "Logs...", &Main::logsDialogCommand, false},
        {"Picture1", 5280, ":/main/icons/lock.svg", "Lock Administration.", &Main::lockCommand,
         true},
    };
    for (const PictureRow& row : rows) {
        auto* picture = new ToolbarPicture(
            QString::fromLatin1(row.name), QPoint(row.leftTwips, 120),
            QString::fromLatin1(row.drawing), QString::fromLatin1(row.tip), client);
        picture->setEnabled(row.ready);
        connect(picture, &QAbstractButton::clicked, this, row.command);
    }
}

void Main::connectCommands() {
    const MainMenus& m = menus_;
    const std::pair<QAction*, void (Main::*)()> commands[] = {
        {m.newMenu, &Main::newCommand},
        {m.openMenu, &Main::openCommand},
        {m.deleteMenu, &Main::deleteCommand},
        {m.bkupMenu, &Main::backupCommand},
        {m.restoreMenu, &Main::restoreCommand},
        {m.mnuCheckDB, &Main::checkDatabaseCommand},
        {m.lockerLogMenu, &Main::viewLoginEvents},
        {m.adminLogMenu, &Main::viewAdminLog},
        {m.errorLogMenu, &Main::viewErrorLog},
        {m.clearLogsMenu, &Main::clearAllLogsCommand},
        {m.exitMenu, &Main::exitCommand},
        {m.copyMenu, &Main::copyCommand},
        {m.pasteMenu, &Main::pasteCommand},
        {m.selectAll, &Main::selectAllCommand},
        {m.prefsMenu, &Main::preferencesCommand},
        {m.docs, &Main::documentationCommand},
        {m.aboutMenu, &Main::aboutCommand},
    };
    for (const auto& [action, command] : commands)
        connect(action, &QAction::triggered, this, command);

    // The dialogs behind these commands are not part of this build yet.
    for (QAction* pending : {m.bkupMenu, m.restoreMenu, m.mnuCheckDB, m.prefsMenu, m.aboutMenu}) {
        pending->setEnabled(false);
    }

    connect(userList_, &QListWidget::itemDoubleClicked, this, &Main::openCommand);
    connect(userList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        menus_.fileMenu->popup(userList_->viewport()->mapToGlobal(at));
    });
    connect(logLabels_[0], &LogLabel::clicked, this, &Main::viewLoginEvents);
    connect(logLabels_[1], &LogLabel::clicked, this, &Main::viewAdminLog);
    connect(logLabels_[2], &LogLabel::clicked, this, &Main::viewErrorLog);

    // The window sees Esc before any of its controls.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &Main::exitCommand);
}

void Main::centreOnScreen() {
    const QRect screenArea = screen()->geometry();
    move(screenArea.x() + (screenArea.width() - width()) / 2,
         screenArea.y() + (screenArea.height() - height()) / 2);
}

void Main::setLogLabelsBlue() {
    for (LogLabel* label : logLabels_) label->setHighlighted(false);
}

void Main::applyHover(QWidget* under) {
    const Hover rule = hoverRules_.value(under, Hover::LeaveColours);
    if (rule == Hover::LeaveColours) return;
    for (LogLabel* label : logLabels_) {
        label->setHighlighted(rule == Hover::Highlight && label == under);
    }
}

void Main::trackActivation(QWidget* window) {
    // Menus, tool tips and message boxes belong to the command that showed them; only the
    // program's other windows (the dialogs) count as somewhere the user went.
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) return;
    if (window->isModal()) return;
    if (window != this) {
        anotherWindowWasActive_ = true;
        return;
    }
    if (anotherWindowWasActive_) reload();
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::WindowActivate:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                trackActivation(static_cast<QWidget*>(watched));
            }
            break;
        case QEvent::MouseMove:
        case QEvent::Enter:
            if (hoverRules_.contains(watched)) {
                auto* widget = static_cast<QWidget*>(watched);
                const QPoint at = event->type() == QEvent::Enter
                                      ? static_cast<QEnterEvent*>(event)->position().toPoint()
                                      : static_cast<QMouseEvent*>(event)->position().toPoint();
                // A move that a child passed up belongs to the child, whose own rule (or none)
                // applies.
                if (widget->childAt(at) == nullptr) applyHover(widget);
            }
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void Main::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    reload();
}

void Main::returnFromDialog() {
    setEnabled(true);
    show();
    raise();
    activateWindow();
    // The activation may come later or not at all (a window system without activation); the
    // window reloads now, and that coming activation is then not a return from elsewhere.
    reload();
}

void Main::closeEvent(QCloseEvent* event) {
    event->accept();
    if (platform_.programEnd.ended()) return;
    hide();
    platform_.programEnd.end();
}

}  // namespace dw
