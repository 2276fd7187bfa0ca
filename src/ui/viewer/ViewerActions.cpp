#include "ViewerActions.h"

#include "ui/shared/AppIcons.h"

#include "ui/shared/MenuItems.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

namespace rilo::ui {

ViewerActions::ViewerActions(QMainWindow* window) {
    mnuFile = addMenu(window, "mnuFile", QStringLiteral("&Tiedosto"));
    mnuFileSaveAs =
        addMenuItem(mnuFile, "mnuFileSaveAs", QStringLiteral("Tallenna viesti &nimellä..."));
    mnuFileSaveAttachments =
        addMenuItem(mnuFile, "mnuFileSaveAttachments", QStringLiteral("Tallenna &liitteet..."));
    mnuFilePrint = addMenuItem(mnuFile, "mnuFilePrint", QStringLiteral("Tul&osta"),
                               QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFile->addSeparator();
    mnuFileContacts = addMenuItem(mnuFile, "mnuFileContacts", QStringLiteral("Oso&itteisto"));
    mnuFileAddToContact = mnuFile->addMenu(QStringLiteral("Lis&ää osoitteistoon"));
    mnuFileAddToContact->setObjectName(QStringLiteral("mnuFileAddToContact"));
    for (int i = 0; i < 2; ++i) {
        mnuAdd[i] = mnuFileAddToContact->addAction(QString());
        mnuAdd[i]->setObjectName(QStringLiteral("mnuAdd(%1)").arg(i));
    }
    mnuFile->addSeparator();
    mnuFileClose = addMenuItem(mnuFile, "mnuFileClose", QStringLiteral("&Sulje"));

    mnuEdit = addMenu(window, "mnuEdit", QStringLiteral("&Muokkaa"));
    mnuEditCopy = addMenuItem(mnuEdit, "mnuEditCopy", QStringLiteral("&Kopioi"),
                              QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuCopyAsTag = addMenuItem(mnuEdit, "mnuCopyAsTag", QStringLiteral("Kopioi &tagiksi"),
                               QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuEditSelectAll = addMenuItem(mnuEdit, "mnuEditSelectAll", QStringLiteral("Valit&se kaikki"),
                                   QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuEdit->addSeparator();
    mnuEditFind =
        addMenuItem(mnuEdit, "mnuEditFind", QStringLiteral("&Etsi..."), QKeySequence(Qt::Key_F3));

    mnuView = addMenu(window, "mnuView", QStringLiteral("&Näytä"));
    mnuViewToolbar = addMenuItem(mnuView, "mnuViewToolbar", QStringLiteral("&Työkalurivi"));
    mnuViewToolbar->setCheckable(true);
    mnuViewToolbar->setChecked(true);
    mnuViewStatusbar = addMenuItem(mnuView, "mnuViewStatusbar", QStringLiteral("T&ilarivi"));
    mnuViewStatusbar->setCheckable(true);
    mnuViewStatusbar->setChecked(true);
    mnuView->addSeparator();
    mnuViewPrevious = addMenuItem(mnuView, "mnuViewPrevious", QStringLiteral("&Edellinen"),
                                  QKeySequence(Qt::Key_F5));
    mnuViewNext =
        addMenuItem(mnuView, "mnuViewNext", QStringLiteral("&Seuraava"), QKeySequence(Qt::Key_F6));
    mnuView->addSeparator();
    mnuViewChainPrevious =
        addMenuItem(mnuView, "mnuViewChainPrevious", QStringLiteral("&Viestiketjun edellinen"),
                    QKeySequence(Qt::SHIFT | Qt::Key_F5));
    mnuViewChainNext =
        addMenuItem(mnuView, "mnuViewChainNext", QStringLiteral("Viesti&ketjun seuraava"),
                    QKeySequence(Qt::SHIFT | Qt::Key_F6));

    mnuMsg = addMenu(window, "mnuMsg", QStringLiteral("&Viesti"));
    mnuMsgNew = addMenuItem(mnuMsg, "mnuMsgNew", QStringLiteral("&Uusi viesti"),
                            QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuMsg->addSeparator();
    mnuMsgReply = addMenuItem(mnuMsg, "mnuMsgReply", QStringLiteral("&Vastaa"),
                              QKeySequence(Qt::CTRL | Qt::Key_R));
    mnuMsgReplyToAll = addMenuItem(mnuMsg, "mnuMsgReplyToAll", QStringLiteral("Vastaa &kaikille"),
                                   QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuMsgForward = addMenuItem(mnuMsg, "mnuMsgForward", QStringLiteral("V&älitä"),
                                QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuMsg->addSeparator();
    mnuMsgDelete = addMenuItem(mnuMsg, "mnuMsgDelete", QStringLiteral("&Poista"),
                               QKeySequence(Qt::Key_Delete));
    mnuMsgMove = addMenuItem(mnuMsg, "mnuMsgMove", QStringLiteral("&Siirrä"),
                             QKeySequence(Qt::CTRL | Qt::Key_M));
    mnuMsg->addSeparator();
    mnuMsgPrivate = addMenuItem(mnuMsg, "mnuMsgPrivate", QStringLiteral("&Yksityinen viesti"),
                                QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuMsgPrivate->setCheckable(true);

    mnuTools = addMenu(window, "mnuTools", QStringLiteral("&Työkalut"));
    mnuToolsROT13 = addMenuItem(mnuTools, "mnuToolsROT13", QStringLiteral("&Pura salaus (ROT13)"));
    mnuToolsROT13->setCheckable(true);
    mnuTools->addSeparator();
    mnuToolsCustomizeToolbar = addMenuItem(mnuTools, "mnuToolsCustomizeToolbar",
                                           QStringLiteral("&Mukauta työkalurivi..."));
    mnuToolsSettings = addMenuItem(mnuTools, "mnuToolsSettings", QStringLiteral("&Asetukset..."));

    mnuHelp = addMenu(window, "mnuHelp", QStringLiteral("&Ohje"));
    mnuHelpContents = addMenuItem(mnuHelp, "mnuHelpContents", QStringLiteral("&Ohjeen aiheet"),
                                  QKeySequence(Qt::Key_F1));
    mnuHelpContents->setVisible(false);
    // A hidden menu item keeps its shortcut only while the window holds the action itself.
    window->addAction(mnuHelpContents);
    mnuHelpReadme = addMenuItem(mnuHelp, "mnuHelpReadme", QStringLiteral("&Lueminut"));
    mnuHelp->addSeparator();
    mnuHelpAbout =
        addMenuItem(mnuHelp, "mnuHelpAbout", QStringLiteral("&Tietoja Halvora Postora 32:sta..."));

    toolbarSave = new QAction(QStringLiteral("Tallenna viesti"), window);
    toolbarSave->setObjectName(QStringLiteral("toolbarSave"));

    toolbarSave->setIcon(appIcon(AppIcon::SaveReply));
    mnuFilePrint->setIcon(themeIcon("document-print", QStyle::SP_FileDialogDetailedView));
    mnuFileContacts->setIcon(appIcon(AppIcon::Contacts));
    mnuEditCopy->setIcon(themeIcon("edit-copy", QStyle::SP_FileLinkIcon));
    mnuEditFind->setIcon(appIcon(AppIcon::Find));
    mnuViewPrevious->setIcon(themeIcon("go-previous", QStyle::SP_ArrowBack));
    mnuViewNext->setIcon(themeIcon("go-next", QStyle::SP_ArrowForward));
    mnuViewChainPrevious->setIcon(themeIcon("go-up", QStyle::SP_MediaSeekBackward));
    mnuViewChainNext->setIcon(themeIcon("go-down", QStyle::SP_MediaSeekForward));
    mnuMsgNew->setIcon(appIcon(AppIcon::NewMessage));
    mnuMsgReply->setIcon(appIcon(AppIcon::Reply));
    mnuMsgReplyToAll->setIcon(appIcon(AppIcon::ReplyAll));
    mnuMsgForward->setIcon(appIcon(AppIcon::Forward));
    mnuMsgDelete->setIcon(appIcon(AppIcon::Delete));
    mnuMsgMove->setIcon(appIcon(AppIcon::Move));
    mnuMsgPrivate->setIcon(appIcon(AppIcon::Private));
    applyTooltips(toolbarEntries());
}

QList<ToolbarEntry> ViewerActions::toolbarEntries() const {
    return {
        {QStringLiteral("save"), QStringLiteral("Tiedosto - Tallenna viesti"),
         QStringLiteral("Tallenna viesti"), toolbarSave},
        {QStringLiteral("print"), QStringLiteral("Tiedosto - Tulosta"), QStringLiteral("Tulosta"),
         mnuFilePrint},
        {QStringLiteral("contacts"), QStringLiteral("Tiedosto - Osoitteisto"),
         QStringLiteral("Osoitteisto"), mnuFileContacts},
        {QStringLiteral("copy"), QStringLiteral("Muokkaa - Kopioi"), QStringLiteral("Kopioi"),
         mnuEditCopy},
        {QStringLiteral("find"), QStringLiteral("Muokkaa - Etsi tekstiä"),
         QStringLiteral("Etsi tekstiä"), mnuEditFind},
        {QStringLiteral("previous"), QStringLiteral("Näytä - Edellinen"),
         QStringLiteral("Edellinen"), mnuViewPrevious},
        {QStringLiteral("next"), QStringLiteral("Näytä - Seuraava"), QStringLiteral("Seuraava"),
         mnuViewNext},
        {QStringLiteral("chain previous"), QStringLiteral("Näytä - Viestiketjun edellinen"),
         QStringLiteral("Viestiketjun edellinen"), mnuViewChainPrevious},
        {QStringLiteral("chain next"), QStringLiteral("Näytä - Viestiketjun seuraava"),
         QStringLiteral("Viestiketjun seuraava"), mnuViewChainNext},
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
        {QStringLiteral("private"), QStringLiteral("Viesti - Yksityinen viesti"),
         QStringLiteral("Yksityinen viesti"), mnuMsgPrivate},
    };
}

QList<ToolbarButton> ViewerActions::toolbarButtons() const {
    return toolbarButtonsOf(toolbarEntries());
}

} // namespace rilo::ui
