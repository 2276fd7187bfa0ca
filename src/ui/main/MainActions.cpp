#include "MainActions.h"

#include "ui/shared/AppIcons.h"

#include "ui/shared/MenuItems.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace rilo::ui {

MainActions::MainActions(QMainWindow* window) {
    mnuFile = addMenu(window, "mnuFile", QStringLiteral("&Tiedosto"));
    mnuFileNew = addMenuItem(mnuFile, "mnuFileNew", QStringLiteral("&Uusi istunto"));
    mnuFileOpen = addMenuItem(mnuFile, "mnuFileOpen", QStringLiteral("&Avaa istunto..."),
                              QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileSave =
        addMenuItem(mnuFile, "mnuFileSave", QStringLiteral("&Tallenna vastauspaketti"), {}, false);
    mnuFileFetch = addMenuItem(mnuFile, "mnuFileFetch", QStringLiteral("&Hae ja lähetä posti"),
                               QKeySequence(Qt::Key_F9));
    mnuFile->addSeparator();
    mnuFileProperties =
        addMenuItem(mnuFile, "mnuFileProperties", QStringLiteral("&Ominaisuudet"), {}, false);
    mnuFile->addSeparator();
    mnuFileExit = addMenuItem(mnuFile, "mnuFileExit", QStringLiteral("&Lopeta"));

    mnuEdit = addMenu(window, "mnuEdit", QStringLiteral("&Muokkaa"));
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

    mnuView = addMenu(window, "mnuView", QStringLiteral("&Näytä"));
    mnuViewToolbar = addMenuItem(mnuView, "mnuViewToolbar", QStringLiteral("&Työkalurivi"));
    mnuViewToolbar->setCheckable(true);
    mnuViewToolbar->setChecked(true);
    mnuViewStatusbar = addMenuItem(mnuView, "mnuViewStatusbar", QStringLiteral("T&ilarivi"));
    mnuViewStatusbar->setCheckable(true);
    mnuViewStatusbar->setChecked(true);
    mnuViewHideEmpty =
        addMenuItem(mnuView, "mnuViewHideEmpty", QStringLiteral("&Piilota tyhjät alueet"));
    mnuViewHideEmpty->setCheckable(true);
    mnuView->addSeparator();
    mnuViewSort = mnuView->addMenu(QStringLiteral("&Lajittele"));
    mnuViewSort->setObjectName(QStringLiteral("mnuViewSort"));
    sortGroup_ = new QActionGroup(window);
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
    mnuSortAscending = mnuViewSort->addAction(QStringLiteral("&Nousevasti"));
    mnuSortAscending->setObjectName(QStringLiteral("mnuSortAscending"));
    mnuSortAscending->setCheckable(true);
    mnuSortAscending->setChecked(true);

    mnuMsg = addMenu(window, "mnuMsg", QStringLiteral("&Viesti"));
    mnuMsgNew = addMenuItem(mnuMsg, "mnuMsgNew", QStringLiteral("&Uusi viesti"),
                            QKeySequence(Qt::CTRL | Qt::Key_N), false);
    mnuMsg->addSeparator();
    mnuMsgReply = addMenuItem(mnuMsg, "mnuMsgReply", QStringLiteral("&Vastaa"),
                              QKeySequence(Qt::CTRL | Qt::Key_R), false);
    mnuMsgReplyToAll = addMenuItem(mnuMsg, "mnuMsgReplyToAll", QStringLiteral("Vastaa &kaikille"),
                                   QKeySequence(Qt::CTRL | Qt::Key_G), false);
    mnuMsgForward = addMenuItem(mnuMsg, "mnuMsgForward", QStringLiteral("V&älitä"),
                                QKeySequence(Qt::CTRL | Qt::Key_F), false);
    mnuMsg->addSeparator();
    mnuMsgDelete = addMenuItem(mnuMsg, "mnuMsgDelete", QStringLiteral("&Poista"),
                               QKeySequence(Qt::Key_Delete), false);
    mnuMsgMove = addMenuItem(mnuMsg, "mnuMsgMove", QStringLiteral("&Siirrä"),
                             QKeySequence(Qt::CTRL | Qt::Key_M), false);
    mnuMsg->addSeparator();
    mnuMsgPrivate = addMenuItem(mnuMsg, "mnuMsgPrivate", QStringLiteral("&Yksityinen viesti"),
                                QKeySequence(Qt::CTRL | Qt::Key_T), false);
    mnuMsgPrivate->setCheckable(true);

    mnuTools = addMenu(window, "mnuTools", QStringLiteral("&Työkalut"));
    mnuToolsFind = addMenuItem(mnuTools, "mnuToolsFind", QStringLiteral("&Etsi viesti..."),
                               QKeySequence(Qt::Key_F3), false);
    mnuToolsContacts =
        addMenuItem(mnuTools, "mnuToolsContacts", QStringLiteral("&Osoitteisto"), {}, false);
    mnuToolsNotepad = addMenuItem(mnuTools, "mnuToolsNotepad", QStringLiteral("M&uistio"));
    mnuTools->addSeparator();
    mnuToolsCustomizeToolbar = addMenuItem(mnuTools, "mnuToolsCustomizeToolbar",
                                           QStringLiteral("&Mukauta työkalurivi..."));
    mnuToolsSettings = addMenuItem(mnuTools, "mnuToolsSettings", QStringLiteral("&Asetukset..."));

    mnuHelp = addMenu(window, "mnuHelp", QStringLiteral("&Ohje"));
    mnuHelpContents = addMenuItem(mnuHelp, "mnuHelpContents", QStringLiteral("&Ohjeen sisällys"),
                                  QKeySequence(Qt::Key_F1));
    mnuHelpContents->setVisible(false);
    // A hidden menu item keeps its shortcut only while the window holds the action itself.
    window->addAction(mnuHelpContents);
    mnuHelpReadme = addMenuItem(mnuHelp, "mnuHelpReadme", QStringLiteral("&Lueminut"));
    mnuHelp->addSeparator();
    mnuHelpAbout = addMenuItem(mnuHelp, "mnuHelpAbout", QStringLiteral("&Tietoja rilosta..."));

    mnuFileNew->setIcon(appIcon(AppIcon::NewSession));
    mnuFileOpen->setIcon(appIcon(AppIcon::OpenSession));
    mnuFileSave->setIcon(appIcon(AppIcon::SaveReply));
    mnuFileFetch->setIcon(appIcon(AppIcon::FetchMail));
    mnuFileProperties->setIcon(appIcon(AppIcon::Properties));
    mnuEditUndo->setIcon(appIcon(AppIcon::Undo));
    mnuEditMarkRead->setIcon(appIcon(AppIcon::MarkRead));
    mnuEditMarkUnread->setIcon(appIcon(AppIcon::MarkUnread));
    mnuEditSelectAll->setIcon(appIcon(AppIcon::SelectAll));
    mnuMsgNew->setIcon(appIcon(AppIcon::NewMessage));
    mnuMsgReply->setIcon(appIcon(AppIcon::Reply));
    mnuMsgReplyToAll->setIcon(appIcon(AppIcon::ReplyAll));
    mnuMsgForward->setIcon(appIcon(AppIcon::Forward));
    mnuMsgDelete->setIcon(appIcon(AppIcon::Delete));
    mnuMsgMove->setIcon(appIcon(AppIcon::Move));
    mnuMsgPrivate->setIcon(appIcon(AppIcon::Private));
    mnuToolsFind->setIcon(appIcon(AppIcon::Find));
    mnuToolsContacts->setIcon(appIcon(AppIcon::Contacts));
    mnuToolsNotepad->setIcon(appIcon(AppIcon::Notepad));
    applyTooltips(toolbarEntries());
}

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
        {QStringLiteral("new msg"), QStringLiteral("Viesti - Uusi viesti"),
         QStringLiteral("Uusi viesti"), mnuMsgNew},
        {QStringLiteral("reply"), QStringLiteral("Viesti - Vastaa"), QStringLiteral("Vastaa"),
         mnuMsgReply},
        {QStringLiteral("reply all"), QStringLiteral("Viesti - Vastaa kaikille"),
         QStringLiteral("Vastaa kaikille"), mnuMsgReplyToAll},
        {QStringLiteral("forward"), QStringLiteral("Viesti - Välitä"), QStringLiteral("Välitä"),
         mnuMsgForward},
        {QStringLiteral("delete"), QStringLiteral("Viesti - Poista"), QStringLiteral("Poista"),
         mnuMsgDelete},
        {QStringLiteral("move"), QStringLiteral("Viesti - Siirrä"), QStringLiteral("Siirrä"),
         mnuMsgMove},
        {QStringLiteral("private"), QStringLiteral("Viesti - Yksityinen"),
         QStringLiteral("Yksityinen"), mnuMsgPrivate},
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

} // namespace rilo::ui
