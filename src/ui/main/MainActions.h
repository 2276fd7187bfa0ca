#pragma once

#include "session/CommandState.h"
#include "ui/shared/ToolbarButton.h"

#include <QList>
#include <QString>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

namespace rilo::ui {

// The main window's menus and commands. Every command is a QAction named after its menu item
// ("mnuFileNew", ...); the toolbar shows the same actions, so a button is enabled exactly when its
// menu item is.
class MainActions {
public:
    explicit MainActions(QMainWindow* window);

    QMenu* mnuFile;
    QMenu* mnuEdit;
    QMenu* mnuView;
    QMenu* mnuViewSort;
    QMenu* mnuMsg;
    QMenu* mnuTools;
    QMenu* mnuHelp;

    QAction* mnuFileNew;
    QAction* mnuFileOpen;
    QAction* mnuFileSave;
    QAction* mnuFileFetch;
    QAction* mnuFileProperties;
    QAction* mnuFileExit;
    QAction* mnuEditUndo;
    QAction* mnuEditMarkRead;
    QAction* mnuEditMarkUnread;
    QAction* mnuEditSelectAll;
    QAction* mnuViewToolbar;
    QAction* mnuViewToolbarText;
    QAction* mnuViewStatusbar;
    QAction* mnuViewHideEmpty;
    // The reading pane: shown (checked by default), and beside the list instead of below it.
    QAction* mnuViewReadingPane;
    QAction* mnuViewPaneBeside;
    // Reading on: Space pages the shown message down and at its end goes on as N does; N and
    // P go to the next and previous unread message, through the areas in the tree's order.
    QAction* mnuViewReadOn;
    QAction* mnuViewNextUnread;
    QAction* mnuViewPreviousUnread;
    QAction* mnuViewThreads;
    QAction* mnuViewThreadsByNewest;
    QAction* mnuViewNextThread;
    QAction* mnuViewPreviousThread;
    QAction* mnuViewQuickFilter;
    QAction* mnuSortBy[5];
    QAction* mnuSortAscending;
    QAction* mnuMsgNew;
    QAction* mnuMsgReply;
    QAction* mnuMsgReplyToAll;
    QAction* mnuMsgForward;
    QAction* mnuMsgDelete;
    QAction* mnuMsgMove;
    QAction* mnuMsgPrivate;
    QAction* mnuToolsFind;
    QAction* mnuToolsContacts;
    QAction* mnuToolsNotepad;
    QAction* mnuToolsCustomizeToolbar;
    QAction* mnuToolsSettings;
    QAction* mnuHelpContents;
    QAction* mnuHelpReadme;
    QAction* mnuHelpAbout;

    // What the listed node allows; replying and forwarding also need a selected message.
    void applyCommands(const session::CommandState& state, bool selected);
    // The menus and items that need an open session; the contacts book also needs its file.
    void setSessionOpen(bool open, bool contactsOpen);

    // The toolbar's buttons in their default order.
    QList<ToolbarEntry> toolbarEntries() const;
    // The same, as the toolbar arrangement code takes them.
    QList<ToolbarButton> toolbarButtons() const;

private:
    QActionGroup* sortGroup_;
};

} // namespace rilo::ui
