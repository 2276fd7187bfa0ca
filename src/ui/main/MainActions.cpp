/*
 * Creates the main window's menus and actions and switches them as the session and the selection
 * change. The constructor makes the actions once; toolbarEntries hands out the same pointers, so
 * an entry and its menu item share one enabled state. setSessionOpen deals with the coarse change
 * between a session and none, applyCommands with the finer state inside a session. Nothing is
 * connected to the actions here; other classes, such as ListArrangement for sorting and threads,
 * attach their own handlers.
 */
#include "MainActions.h"

#include "ui/shared/AppIcons.h"
#include "ui/shared/CommonCommands.h"
#include "ui/shared/MenuItems.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace rilo::ui {

// Separators are appended wherever the menu ends at that moment, so the order of these lines
// matters. Actions that need a session are made here too and only switched later, so pointers
// taken from this object stay the same from one session to the next.
MainActions::MainActions(QMainWindow* window) {
    mnuFile = addMenu(window, Menu::File);
    mnuFileNew = addMenuItem(mnuFile, "mnuFileNew", QStringLiteral("&Uusi istunto"));
    mnuFileOpen = addMenuItem(mnuFile, "mnuFileOpen", QStringLiteral("&Avaa istunto..."),
                              QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileSave = addMenuItem(mnuFile, "mnuFileSave", QStringLiteral("&Tallenna vastauspaketti"),
                              QKeySequence(Qt::CTRL | Qt::Key_S), false);
    mnuFileFetch = addMenuItem(mnuFile, "mnuFileFetch", QStringLiteral("&Hae ja lähetä posti"),
                               QKeySequence(Qt::Key_F9));
    mnuFile->addSeparator();
    mnuFileProperties =
        addMenuItem(mnuFile, "mnuFileProperties", QStringLiteral("&Ominaisuudet"), {}, false);
    mnuFile->addSeparator();
    mnuFileExit = addMenuItem(mnuFile, "mnuFileExit", QStringLiteral("&Lopeta"));

    mnuEdit = addMenu(window, Menu::Edit);
    // The caption says that nothing can be undone; applyCommands replaces it with the state's own
    // caption each time it runs, so this text lasts only until then.
    mnuEditUndo = addMenuItem(mnuEdit, "mnuEditUndo", QStringLiteral("Ei voi kumota"),
                              QKeySequence(Qt::CTRL | Qt::Key_Z), false);
    mnuEdit->addSeparator();
    mnuEditMarkRead =
        addMenuItem(mnuEdit, "mnuEditMarkRead", QStringLiteral("M&erkitse luetuksi"), {}, false);
    mnuEditMarkUnread = addMenuItem(mnuEdit, "mnuEditMarkUnread",
                                    QStringLiteral("Merkitse &lukemattomaksi"), {}, false);
    mnuEdit->addSeparator();
    mnuEditSelectAll = addMenuItem(mnuEdit, "mnuEditSelectAll", QStringLiteral("&Valitse kaikki"),
                                   QKeySequence(Qt::CTRL | Qt::Key_A), false);

    mnuView = addMenu(window, Menu::View);
    mnuViewToolbar = addCommand(mnuView, Command::ViewToolbar);
    mnuViewToolbarText = addCommand(mnuView, Command::ViewToolbarText);
    mnuViewStatusbar = addCommand(mnuView, Command::ViewStatusbar);
    mnuViewHideEmpty =
        addMenuItem(mnuView, "mnuViewHideEmpty", QStringLiteral("&Piilota tyhjät alueet"));
    mnuViewHideEmpty->setCheckable(true);
    mnuViewReadingPane =
        addMenuItem(mnuView, "mnuViewReadingPane", QStringLiteral("Näytä luku&ruutu"));
    mnuViewReadingPane->setCheckable(true);
    mnuViewReadingPane->setChecked(true);
    mnuViewPaneBeside =
        addMenuItem(mnuView, "mnuViewPaneBeside", QStringLiteral("Lukuruutu &oikealla"));
    mnuViewPaneBeside->setCheckable(true);
    // Space, N and P work without a modifier. An editable Qt text field claims plain keys before
    // shortcuts see them, so they can still be typed there.
    mnuViewReadOn = addMenuItem(mnuView, "mnuViewReadOn", QStringLiteral("Lue eteenpäi&n"),
                                QKeySequence(Qt::Key_Space), false);
    mnuViewNextUnread =
        addMenuItem(mnuView, "mnuViewNextUnread", QStringLiteral("Seuraava luke&maton"),
                    QKeySequence(Qt::Key_N), false);
    mnuViewPreviousUnread =
        addMenuItem(mnuView, "mnuViewPreviousUnread", QStringLiteral("Edellinen lukem&aton"),
                    QKeySequence(Qt::Key_P), false);
    mnuView->addSeparator();
    mnuViewThreads =
        addMenuItem(mnuView, "mnuViewThreads", QStringLiteral("Näytä viestik&etjuina"));
    mnuViewThreads->setCheckable(true);
    mnuViewThreadsByNewest = addMenuItem(mnuView, "mnuViewThreadsByNewest",
                                         QStringLiteral("Ketjut uusimman &viestin mukaan"));
    mnuViewThreadsByNewest->setCheckable(true);
    // ListArrangement::applyThreadState switches this item and the next one separately, depending
    // on whether the list has a thread in that direction.
    mnuViewNextThread = addMenuItem(mnuView, "mnuViewNextThread", QStringLiteral("Seuraava &ketju"),
                                    QKeySequence(Qt::Key_BracketRight), false);
    mnuViewPreviousThread =
        addMenuItem(mnuView, "mnuViewPreviousThread", QStringLiteral("E&dellinen ketju"),
                    QKeySequence(Qt::Key_BracketLeft), false);
    mnuViewQuickFilter = addMenuItem(mnuView, "mnuViewQuickFilter", QStringLiteral("Pika&suodatin"),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    // setShortcuts replaces the whole list, so the key given above has to be repeated or it would
    // be lost. It comes first because a menu shows the first shortcut of an action.
    mnuViewQuickFilter->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), QKeySequence(Qt::Key_Slash)});
    mnuView->addSeparator();
    mnuViewSort = mnuView->addMenu(QStringLiteral("&Lajittele"));
    mnuViewSort->setObjectName(QStringLiteral("mnuViewSort"));
    // A QActionGroup is exclusive by default: checking one sort item unchecks the others. The
    // window owns the group.
    sortGroup_ = new QActionGroup(window);
    // The position carries the meaning: ListArrangement stores the index as the sort item and
    // takes 0 to 3 for list columns as well. Reordering the captions would make a saved order
    // point at another field; 3, for example, has to remain the date.
    const QString sortCaptions[5] = {QStringLiteral("&Aihe"), QStringLiteral("&Lähettäjä"),
                                     QStringLiteral("&Vastaanottaja"), QStringLiteral("&Päiväys"),
                                     QStringLiteral("&Numero")};
    for (int i = 0; i < 5; ++i) {
        mnuSortBy[i] = mnuViewSort->addAction(sortCaptions[i]);
        mnuSortBy[i]->setObjectName(QStringLiteral("mnuSortBy(%1)").arg(i));
        mnuSortBy[i]->setCheckable(true);
        sortGroup_->addAction(mnuSortBy[i]);
    }
    mnuViewSort->addSeparator();
    // The direction stays outside the group, so it can be turned on and off without touching the
    // chosen sort item.
    mnuSortAscending = mnuViewSort->addAction(QStringLiteral("N&ousevasti"));
    mnuSortAscending->setObjectName(QStringLiteral("mnuSortAscending"));
    mnuSortAscending->setCheckable(true);
    mnuSortAscending->setChecked(true);

    mnuMsg = addMenu(window, Menu::Message);
    // Only a Command value is passed, so the captions and keys of these items are not set here but
    // left to addCommand.
    mnuMsgNew = addCommand(mnuMsg, Command::MsgNew, false);
    mnuMsg->addSeparator();
    mnuMsgReply = addCommand(mnuMsg, Command::MsgReply, false);
    mnuMsgReplyToAll = addCommand(mnuMsg, Command::MsgReplyToAll, false);
    mnuMsgForward = addCommand(mnuMsg, Command::MsgForward, false);
    mnuMsg->addSeparator();
    mnuMsgDelete = addCommand(mnuMsg, Command::MsgDelete, false);
    mnuMsgMove = addCommand(mnuMsg, Command::MsgMove, false);
    mnuMsg->addSeparator();
    mnuMsgPrivate = addCommand(mnuMsg, Command::MsgPrivate, false);

    mnuTools = addMenu(window, Menu::Tools);
    mnuToolsFind = addMenuItem(mnuTools, "mnuToolsFind", QStringLiteral("&Etsi viesti..."),
                               QKeySequence(Qt::Key_F3), false);
    mnuToolsContacts =
        addMenuItem(mnuTools, "mnuToolsContacts", QStringLiteral("&Osoitteisto"), {}, false);
    mnuToolsNotepad = addMenuItem(mnuTools, "mnuToolsNotepad", QStringLiteral("M&uistio"));
    mnuTools->addSeparator();
    mnuToolsCustomizeToolbar = addCommand(mnuTools, Command::ToolsCustomizeToolbar);
    mnuToolsSettings = addCommand(mnuTools, Command::ToolsSettings);

    mnuHelp = addMenu(window, Menu::Help);
    mnuHelpContents = addCommand(mnuHelp, Command::HelpContents);
    mnuHelpReadme = addCommand(mnuHelp, Command::HelpReadme);
    mnuHelp->addSeparator();
    mnuHelpAbout = addCommand(mnuHelp, Command::HelpAbout);

    // addMenuItem is given no icon, so the actions made with it that also appear in toolbarEntries
    // get theirs here; a new entry of that kind needs a line in this block too.
    mnuFileNew->setIcon(appIcon(AppIcon::NewSession));
    mnuFileOpen->setIcon(appIcon(AppIcon::OpenSession));
    mnuFileSave->setIcon(appIcon(AppIcon::SaveReply));
    mnuFileFetch->setIcon(appIcon(AppIcon::FetchMail));
    mnuFileProperties->setIcon(appIcon(AppIcon::Properties));
    mnuEditUndo->setIcon(appIcon(AppIcon::Undo));
    mnuEditMarkRead->setIcon(appIcon(AppIcon::MarkRead));
    mnuEditMarkUnread->setIcon(appIcon(AppIcon::MarkUnread));
    mnuEditSelectAll->setIcon(appIcon(AppIcon::SelectAll));
    mnuToolsFind->setIcon(appIcon(AppIcon::Find));
    mnuToolsContacts->setIcon(appIcon(AppIcon::Contacts));
    mnuToolsNotepad->setIcon(appIcon(AppIcon::Notepad));
    // Has to come after all the actions are made: toolbarEntries copies the pointers as they are
    // now, so an action created later would go in unset.
    applyTooltips(toolbarEntries());
}

// An entry written out here holds a key, the caption with its menu's name, the caption alone and
// the action. The undo entry keeps the plain "Kumoa", while the text of its action changes with
// applyCommands. The list is built anew on each call but points at the same actions.
QList<ToolbarEntry> MainActions::toolbarEntries() const {
    return {
        {QStringLiteral("new"), QStringLiteral("Tiedosto - Uusi istunto"),
         QStringLiteral("Uusi istunto"), mnuFileNew},
        {QStringLiteral("open"), QStringLiteral("Tiedosto - Avaa istunto"),
         QStringLiteral("Avaa istunto"), mnuFileOpen},
        {QStringLiteral("save"), QStringLiteral("Tiedosto - Tallenna vastauspaketti"),
         QStringLiteral("Tallenna vastauspaketti"), mnuFileSave},
        {QStringLiteral("fetch"), QStringLiteral("Tiedosto - Hae ja lähetä posti"),
         QStringLiteral("Hae ja lähetä posti"), mnuFileFetch},
        {QStringLiteral("properties"), QStringLiteral("Tiedosto - Ominaisuudet"),
         QStringLiteral("Ominaisuudet"), mnuFileProperties},
        {QStringLiteral("undo"), QStringLiteral("Muokkaa - Kumoa"), QStringLiteral("Kumoa"),
         mnuEditUndo},
        {QStringLiteral("mark read"), QStringLiteral("Muokkaa - Merkitse luetuksi"),
         QStringLiteral("Merkitse luetuksi"), mnuEditMarkRead},
        {QStringLiteral("mark unread"), QStringLiteral("Muokkaa - Merkitse lukemattomaksi"),
         QStringLiteral("Merkitse lukemattomaksi"), mnuEditMarkUnread},
        {QStringLiteral("select all"), QStringLiteral("Muokkaa - Valitse kaikki"),
         QStringLiteral("Valitse kaikki"), mnuEditSelectAll},
        toolbarEntry(Command::MsgNew, mnuMsgNew),
        toolbarEntry(Command::MsgReply, mnuMsgReply),
        toolbarEntry(Command::MsgReplyToAll, mnuMsgReplyToAll),
        toolbarEntry(Command::MsgForward, mnuMsgForward),
        toolbarEntry(Command::MsgDelete, mnuMsgDelete),
        toolbarEntry(Command::MsgMove, mnuMsgMove),
        toolbarEntry(Command::MsgPrivate, mnuMsgPrivate),
        {QStringLiteral("find msg"), QStringLiteral("Työkalut - Etsi viesti"),
         QStringLiteral("Etsi viesti"), mnuToolsFind},
        {QStringLiteral("contacts"), QStringLiteral("Työkalut - Osoitteisto"),
         QStringLiteral("Osoitteisto"), mnuToolsContacts},
        {QStringLiteral("notepad"), QStringLiteral("Työkalut - Muistio"), QStringLiteral("Muistio"),
         mnuToolsNotepad},
    };
}

QList<ToolbarButton> MainActions::toolbarButtons() const {
    return toolbarButtonsOf(toolbarEntries());
}

void MainActions::applyCommands(const session::CommandState& state, bool selected) {
    mnuEditUndo->setEnabled(state.undo);
    mnuEditUndo->setText(state.undoCaption);
    mnuEditMarkRead->setEnabled(state.markRead);
    mnuEditMarkUnread->setEnabled(state.markUnread);
    mnuEditSelectAll->setEnabled(state.selectAll);
    mnuMsgNew->setEnabled(state.newMessage);
    mnuMsgReply->setEnabled(state.reply && selected);
    mnuMsgReplyToAll->setEnabled(state.replyToAll && selected);
    mnuMsgForward->setEnabled(state.forward && selected);
    mnuMsgDelete->setEnabled(state.deleteMessage);
    mnuMsgMove->setEnabled(state.move);
    mnuMsgPrivate->setEnabled(state.privateMark);
}

// New, open, fetch and exit are left alone, so they do not depend on a session. A menu is shown or
// hidden through its menuAction, the action that stands for it in the menu bar.
void MainActions::setSessionOpen(bool open, bool contactsOpen) {
    mnuFileProperties->setEnabled(open);
    mnuEdit->menuAction()->setVisible(open);
    mnuMsg->menuAction()->setVisible(open);
    mnuView->menuAction()->setVisible(open);
    mnuToolsFind->setEnabled(open);
    mnuToolsContacts->setEnabled(open && contactsOpen);
    mnuToolsNotepad->setEnabled(open);
    // Closing passes an empty state through applyCommands, and false for selected turns reply and
    // forward off whatever that state holds. Opening enables neither saving nor the edit and
    // message items; the latter wait for an applyCommands call with the real state.
    if (!open) {
        mnuFileSave->setEnabled(false);
        applyCommands({}, false);
    }
}

} // namespace rilo::ui
