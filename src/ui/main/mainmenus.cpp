/*
 * Appends File, Edit and Help to the given menu bar, in that order, and returns pointers to every
 * menu and item in a MainMenus value. Each item is made through addItem, which sets its object
 * name and shortcut so that other code can find items by name. Separators split File and Help into
 * groups. The bar owns the menus and each menu owns its actions, so the returned pointers stay
 * valid only as long as the bar does.
 */
#include "ui/main/mainmenus.h"

namespace dw {
namespace {

// Each call places the new menu after those already on the bar, so the order of calls below is the
// order the menus are shown.
QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // With the empty default sequence the item gets no shortcut, as for Clear All Logs, Exit and
    // About.
    action->setShortcut(shortcut);
    return action;
}

}  // namespace

MainMenus buildMainMenus(QMenuBar* bar) {
    MainMenus m;

    m.fileMenu = addMenu(bar, "fileMenu", QStringLiteral("&File"));
    m.newMenu = addItem(m.fileMenu, "newMenu", QStringLiteral("&New..."), Qt::CTRL | Qt::Key_N);
    m.openMenu = addItem(m.fileMenu, "openMenu", QStringLiteral("&Open..."), Qt::CTRL | Qt::Key_O);
    m.deleteMenu = addItem(m.fileMenu, "deleteMenu", QStringLiteral("&Delete"), Qt::Key_Delete);
    m.fileMenu->addSeparator();
    m.bkupMenu =
        addItem(m.fileMenu, "bkupMenu", QStringLiteral("&Backup..."), Qt::CTRL | Qt::Key_B);
    m.restoreMenu =
        addItem(m.fileMenu, "restoreMenu", QStringLiteral("&Restore..."), Qt::CTRL | Qt::Key_R);
    m.mnuCheckDB =
        addItem(m.fileMenu, "mnuCheckDB", QStringLiteral("&Check DB..."), Qt::CTRL | Qt::Key_D);
    m.fileMenu->addSeparator();
    // Logs hangs under File rather than on the bar, so it is made with QMenu::addMenu and named by
    // hand instead of through the addMenu helper.
    m.logsMenu = m.fileMenu->addMenu(QStringLiteral("&Logs"));
    m.logsMenu->setObjectName(QStringLiteral("logsMenu"));
    m.lockerLogMenu = addItem(m.logsMenu, "lockerLogMenu", QStringLiteral("View &Login Events"),
                              Qt::CTRL | Qt::Key_G);
    m.adminLogMenu = addItem(m.logsMenu, "adminLogMenu", QStringLiteral("View &Admin Log"),
                             Qt::CTRL | Qt::Key_L);
    m.errorLogMenu = addItem(m.logsMenu, "errorLogMenu", QStringLiteral("View &Error Log"),
                             Qt::CTRL | Qt::Key_E);
    m.logsMenu->addSeparator();
    m.clearLogsMenu = addItem(m.logsMenu, "clearLogsMenu", QStringLiteral("&Clear All Logs"));
    m.fileMenu->addSeparator();
    m.exitMenu = addItem(m.fileMenu, "exitMenu", QStringLiteral("E&xit"));

    m.editMenu = addMenu(bar, "editMenu", QStringLiteral("&Edit"));
    m.cutMenu = addItem(m.editMenu, "cutMenu", QStringLiteral("Cu&t"), Qt::CTRL | Qt::Key_X);
    m.cutMenu->setEnabled(false);  // user names are never cut out of the list
    m.copyMenu = addItem(m.editMenu, "copyMenu", QStringLiteral("&Copy"), Qt::CTRL | Qt::Key_C);
    m.pasteMenu = addItem(m.editMenu, "pasteMenu", QStringLiteral("&Paste"), Qt::CTRL | Qt::Key_V);
    m.selectAll =
        addItem(m.editMenu, "selectAll", QStringLiteral("Select &All"), Qt::CTRL | Qt::Key_A);
    m.editMenu->addSeparator();
    m.prefsMenu =
        addItem(m.editMenu, "prefsMenu", QStringLiteral("Pre&ferences..."), Qt::CTRL | Qt::Key_P);

    m.helpMenu = addMenu(bar, "helpMenu", QStringLiteral("&Help"));
    m.docs = addItem(m.helpMenu, "docs", QStringLiteral("&Documentation"), Qt::Key_F1);
    m.helpMenu->addSeparator();
    m.aboutMenu = addItem(m.helpMenu, "aboutMenu", QStringLiteral("&About...."));

    return m;
}

}  // namespace dw
