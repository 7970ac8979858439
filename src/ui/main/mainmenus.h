#pragma once
// The menu bar of the main window: File (with the Logs submenu), Edit and Help.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace dw {

struct MainMenus {
    QMenu* fileMenu = nullptr;
    QMenu* logsMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* helpMenu = nullptr;

    QAction* newMenu = nullptr;
    QAction* openMenu = nullptr;
    QAction* deleteMenu = nullptr;
    QAction* bkupMenu = nullptr;
    QAction* restoreMenu = nullptr;
    QAction* mnuCheckDB = nullptr;
    QAction* lockerLogMenu = nullptr;
    QAction* adminLogMenu = nullptr;
    QAction* errorLogMenu = nullptr;
    QAction* clearLogsMenu = nullptr;
    QAction* exitMenu = nullptr;

    QAction* cutMenu = nullptr;
    QAction* copyMenu = nullptr;
    QAction* pasteMenu = nullptr;
    QAction* selectAll = nullptr;
    QAction* prefsMenu = nullptr;

    QAction* docs = nullptr;
    QAction* aboutMenu = nullptr;
};

// Fills `bar` with the three menus; every item is named, captioned and given its shortcut.
// No item is connected to a command yet.
MainMenus buildMainMenus(QMenuBar* bar);

}  // namespace dw
