#pragma once

#include "ui/shared/ToolbarButton.h"

#include <QList>

class QAction;
class QMainWindow;
class QMenu;

namespace rilo::ui {

// The viewer's menus and commands. Every command is a QAction named after its menu item
// ("mnuViewNext", ...); the toolbar shows the same actions, so a button is enabled exactly when
// its menu item is, and the "private" button is pressed while the item is checked.
class ViewerActions {
public:
    // rot13 is the message reader's own item, put in the Tools menu.
    ViewerActions(QMainWindow* window, QAction* rot13);

    QMenu* mnuFile;
    QMenu* mnuFileAddToContact;
    QMenu* mnuEdit;
    QMenu* mnuView;
    QMenu* mnuMsg;
    QMenu* mnuTools;
    QMenu* mnuHelp;

    QAction* mnuFileSaveAs;
    QAction* mnuFileSaveAttachments;
    QAction* mnuFilePrint;
    QAction* mnuFileContacts;
    // Sender (0) and recipient (1) of the shown message. The caption shows the name; the
    // action's data() holds it as stored.
    QAction* mnuAdd[2];
    QAction* mnuFileClose;
    QAction* mnuEditCopy;
    QAction* mnuCopyAsTag;
    QAction* mnuEditSelectAll;
    QAction* mnuEditFind;
    QAction* mnuViewToolbar;
    QAction* mnuViewToolbarText;
    QAction* mnuViewStatusbar;
    QAction* mnuViewPrevious;
    QAction* mnuViewNext;
    QAction* mnuViewChainPrevious;
    QAction* mnuViewChainNext;
    // Reading on: Space pages down and at the body's end goes on as N does; N and P go to the
    // next and previous unread message of the main window's list and areas.
    QAction* mnuViewReadOn;
    QAction* mnuViewNextUnread;
    QAction* mnuViewPreviousUnread;
    QAction* mnuMsgNew;
    QAction* mnuMsgReply;
    QAction* mnuMsgReplyToAll;
    QAction* mnuMsgForward;
    QAction* mnuMsgDelete;
    QAction* mnuMsgMove;
    QAction* mnuMsgPrivate;
    QAction* mnuToolsROT13;
    QAction* mnuToolsCustomizeToolbar;
    QAction* mnuToolsSettings;
    QAction* mnuHelpContents;
    QAction* mnuHelpReadme;
    QAction* mnuHelpAbout;
    // The toolbar's "save" button, which has no menu item of its own: it saves the attachments
    // first when there are any, then the message.
    QAction* toolbarSave;

    // The toolbar's buttons in their default order.
    QList<ToolbarEntry> toolbarEntries() const;
    // The same, as the toolbar arrangement code takes them.
    QList<ToolbarButton> toolbarButtons() const;
};

} // namespace rilo::ui
