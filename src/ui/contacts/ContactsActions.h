#pragma once

#include "ui/shared/ToolbarButton.h"

#include <QList>

class QAction;
class QMainWindow;
class QMenu;

namespace rilo::ui {

// The contacts window's menus, pop-up menu and commands. Every command is a QAction named after
// its menu item ("mnuFileNew", ...); the toolbar and the pop-up menu show the same actions, so
// they are enabled exactly when the menu item is.
class ContactsActions {
public:
    explicit ContactsActions(QMainWindow* window);

    QMenu* mnuFile;
    QMenu* mnuView;
    QMenu* mnuHelp;
    QMenu* popup;

    QAction* mnuFileNew;
    QAction* mnuFileNewMailingList;
    QAction* mnuFileNewMsg;
    QAction* mnuFileProperties;
    QAction* mnuFileDelete;
    QAction* mnuFileExit;
    QAction* mnuViewToolbar;
    QAction* mnuViewStatusbar;
    QAction* mnuHelpContents;
    QAction* mnuHelpReadme;
    QAction* mnuHelpAbout;
    // Pop-up only: adds the chosen entries to the recipients (recipients mode).
    QAction* popupAddToRecipients;
    QAction* popupSeparator;

    QList<ToolbarEntry> toolbarEntries() const;
};

} // namespace rilo::ui
