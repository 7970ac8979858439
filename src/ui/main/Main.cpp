#include "ui/main/Main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QShortcut>

#include "ui/common/centring.h"
#include "ui/common/twips.h"
#include "ui/main/loglabel.h"
#include "ui/main/toolbarpicture.h"
#include "ui/main/userlistmodel.h"

// The toolbar drawings live in a static library; their resources must be registered by hand.
static void registerMainIcons() {
    Q_INIT_RESOURCE(mainicons);
}

namespace dw {
namespace {

// The client area below the menu bar, in twips.
constexpr int kClientWidth = 6105;
constexpr int kClientHeight = 4095;

bool isEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

Main::Main(Platform& platform, Session& session, QWidget* parent)
    : QMainWindow(parent),
      platform_(platform),
      session_(session),
      installation_(platform.files, session.installDir, platform.clock) {
    registerMainIcons();
    setWindowTitle(QStringLiteral("Doorwarden Professional"));
    QFont designFont = font();  // the window was designed for 8.25 point text
    designFont.setPointSizeF(8.25);
    setFont(designFont);
    buildWindow();
    connectCommands();
    qApp->installEventFilter(this);
    centreOnScreen(*this);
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
    chainPicturesAfterList();
    buildUserStatistics(client)->setGeometry(twipsRect(2400, 960, 3615, 1575));
    buildLogStatistics(client)->setGeometry(twipsRect(2400, 2760, 3615, 1095));
    // The window keeps the size it was designed for.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

void Main::buildUserList(QWidget* client) {
    userList_ = new QListView(client);
    userModel_ = new UserListModel(userList_);
    userList_->setModel(userModel_);
    userList_->setObjectName(QStringLiteral("userList"));
    userList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    userList_->setToolTip(QStringLiteral("This is a list of all of your users."));
    userList_->setAccessibleName(QStringLiteral("Users"));
    userList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    userList_->setUniformItemSizes(true);  // keeps lists of many thousand users quick
    userList_->setContextMenuPolicy(Qt::CustomContextMenu);
    userList_->setGeometry(twipsRect(120, 960, 2175, 2985));
    userList_->viewport()->setMouseTracking(true);
    hoverRules_.insert(userList_->viewport(), Hover::AllBlue);
}

void Main::buildPictures(QWidget* client) {
    struct PictureRow {
        const char* name;
        int leftTwips;
        const char* drawing;
        const char* tip;
        void (Main::*command)();
        std::optional<DialogId> dialog;  // the dialog the command opens, if any
    };
    const PictureRow rows[] = {
        {"Image1", 120, ":/main/icons/newuser.svg", "New...", &Main::newCommand, DialogId::NewUser},
        {"Image2", 1200, ":/main/icons/openuser.svg", "Open...", &Main::openCommand,
         DialogId::UserOptions},
        {"Image3", 2280, ":/main/icons/deleteuser.svg", "Delete...", &Main::deleteCommand, {}},
        {"Image4", 3360, ":/main/icons/preferences.svg", "Preferences...",
         &Main::preferencesCommand, DialogId::Preferences},
        {"Image5", 4320, ":/main/icons/logs.svg", "Logs...", &Main::logsDialogCommand,
         DialogId::Logs},
        {"Picture1", 5280, ":/main/icons/lock.svg", "Lock Administration.", &Main::lockCommand,
         DialogId::Lock},
    };
    for (const PictureRow& row : rows) {
        auto* picture = new ToolbarPicture(
            QString::fromLatin1(row.name), QPoint(row.leftTwips, 120),
            QString::fromLatin1(row.drawing), QString::fromLatin1(row.tip), client);
        connect(picture, &QAbstractButton::clicked, this, row.command);
        if (row.dialog) dialogCommands_.emplace_back(picture, *row.dialog);
        pictures_.push_back(picture);
    }
}

// Tab goes from the list through the pictures, left to right, and back to the list.
void Main::chainPicturesAfterList() {
    QWidget* previous = userList_;
    for (ToolbarPicture* picture : pictures_) {
        setTabOrder(previous, picture);
        previous = picture;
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

    const std::pair<QAction*, DialogId> dialogItems[] = {
        {m.newMenu, DialogId::NewUser},       {m.openMenu, DialogId::UserOptions},
        {m.pasteMenu, DialogId::NewUser},     {m.bkupMenu, DialogId::Backup},
        {m.restoreMenu, DialogId::Restore},   {m.mnuCheckDB, DialogId::CheckDatabase},
        {m.prefsMenu, DialogId::Preferences}, {m.aboutMenu, DialogId::About},
    };
    for (const auto& [action, dialog] : dialogItems) dialogCommands_.emplace_back(action, dialog);
    enableDialogCommands();

    connect(userList_, &QAbstractItemView::doubleClicked, this, &Main::openCommand);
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
    if (keepSelectionOnRightButton(watched, event)) return true;
    if (watched == userList_ && isEnterKey(event)) {
        // Enter means the entry with the focus frame, as a double click means the entry under
        // the pointer: with nothing selected, that entry is chosen first.
        const QModelIndex current = userList_->currentIndex();
        if (!userList_->selectionModel()->hasSelection() && current.isValid()) {
            userList_->selectionModel()->select(current, QItemSelectionModel::Select);
        }
        openCommand();
        return true;
    }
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
    centreOnScreenAsFramed(*this);  // the frame may come only once the window is on screen
    reload();
    userList_->setFocus();  // the list is where work starts; the pictures follow it
}

void Main::returnFromDialog() {
    setEnabled(true);
    const bool firstShowing = !shownOnce_;
    show();  // the first showing reloads by itself
    raise();
    activateWindow();
    // The activation may come later or not at all (a window system without activation); the
    // window reloads now, and that coming activation is then not a return from elsewhere.
    if (!firstShowing && !platform_.programEnd.ended()) reload();
}

void Main::closeEvent(QCloseEvent* event) {
    event->accept();
    if (platform_.programEnd.ended()) return;
    hide();
    platform_.programEnd.end();
}

}  // namespace dw
