/*
 * Builds the viewer's menu bar and the table its toolbar is made from, both over one set of
 * QAction objects. The constructor fills the menus from top to bottom, mixing items written out
 * here with commands that come from the shared Command list, then adds the save action and the
 * icons. toolbarEntries pairs the finished actions with their names and captions, and
 * toolbarButtons converts that table. The pointers have no initial values, so toolbarEntries may
 * run only after the actions it lists exist, as it does at the constructor's end.
 */
#include "ViewerActions.h"

#include "ui/shared/AppIcons.h"
#include "ui/shared/CommonCommands.h"
#include "ui/shared/MenuItems.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

namespace rilo::ui {

ViewerActions::ViewerActions(QMainWindow* window, QAction* rot13) {
    // The letter after each & is the item's mnemonic, and it has to differ within a menu. This one
    // uses n, l, o, i, ä and s, so a new item needs another letter.
    mnuFile = addMenu(window, Menu::File);
    mnuFileSaveAs =
        addMenuItem(mnuFile, "mnuFileSaveAs", QStringLiteral("Tallenna viesti &nimellä..."));
    mnuFileSaveAttachments =
        addMenuItem(mnuFile, "mnuFileSaveAttachments", QStringLiteral("Tallenna &liitteet..."));
    mnuFilePrint = addMenuItem(mnuFile, "mnuFilePrint", QStringLiteral("Tul&osta"),
                               QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFile->addSeparator();
    mnuFileContacts = addMenuItem(mnuFile, "mnuFileContacts", QStringLiteral("Oso&itteisto"));
    // A submenu made by Qt directly, not through addMenuItem, so its object name has to be set by
    // hand.
    mnuFileAddToContact = mnuFile->addMenu(QStringLiteral("Lis&ää osoitteistoon"));
    mnuFileAddToContact->setObjectName(QStringLiteral("mnuFileAddToContact"));
    // Both actions start with an empty caption, since no message is known yet. Their object names
    // carry the index in brackets, "mnuAdd(0)" and "mnuAdd(1)", and the index must keep matching
    // the sender and recipient places of the array.
    for (int i = 0; i < 2; ++i) {
        mnuAdd[i] = mnuFileAddToContact->addAction(QString());
        mnuAdd[i]->setObjectName(QStringLiteral("mnuAdd(%1)").arg(i));
    }
    mnuFile->addSeparator();
    // setShortcuts below replaces the whole list of keys, which is why Ctrl+W is named there again
    // beside Esc; leaving it out would lose it.
    mnuFileClose = addMenuItem(mnuFile, "mnuFileClose", QStringLiteral("&Sulje"),
                               QKeySequence(Qt::CTRL | Qt::Key_W));
    // Esc closes the viewer too, as it closes other reading windows of the desktop, wherever the
    // focus is in it.
    mnuFileClose->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)});

    mnuEdit = addMenu(window, Menu::Edit);
    mnuEditCopy = addMenuItem(mnuEdit, "mnuEditCopy", QStringLiteral("&Kopioi"),
                              QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuCopyAsTag = addMenuItem(mnuEdit, "mnuCopyAsTag", QStringLiteral("Kopioi &tagiksi"),
                               QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuEditSelectAll = addMenuItem(mnuEdit, "mnuEditSelectAll", QStringLiteral("Valit&se kaikki"),
                                   QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuEdit->addSeparator();
    mnuEditFind =
        addMenuItem(mnuEdit, "mnuEditFind", QStringLiteral("&Etsi..."), QKeySequence(Qt::Key_F3));

    mnuView = addMenu(window, Menu::View);
    // Items made with addCommand take no caption or key here; the Command value alone tells the
    // shared code which command is meant.
    mnuViewToolbar = addCommand(mnuView, Command::ViewToolbar);
    mnuViewToolbarText = addCommand(mnuView, Command::ViewToolbarText);
    mnuViewStatusbar = addCommand(mnuView, Command::ViewStatusbar);
    mnuView->addSeparator();
    // F5 and F6 step to the previous and next message, and the same keys with Shift step along the
    // message chain. A change to one pair should be carried over to the other.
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
    mnuView->addSeparator();
    // These three use bare keys without Ctrl or Shift, unlike the copy and print commands, and are
    // the only ones here that pass false as addMenuItem's last argument.
    mnuViewReadOn = addMenuItem(mnuView, "mnuViewReadOn", QStringLiteral("Lue eteenpäi&n"),
                                QKeySequence(Qt::Key_Space), false);
    mnuViewNextUnread =
        addMenuItem(mnuView, "mnuViewNextUnread", QStringLiteral("Seuraava luke&maton"),
                    QKeySequence(Qt::Key_N), false);
    mnuViewPreviousUnread =
        addMenuItem(mnuView, "mnuViewPreviousUnread", QStringLiteral("E&dellinen lukematon"),
                    QKeySequence(Qt::Key_P), false);

    mnuMsg = addMenu(window, Menu::Message);
    mnuMsgNew = addCommand(mnuMsg, Command::MsgNew);
    mnuMsg->addSeparator();
    mnuMsgReply = addCommand(mnuMsg, Command::MsgReply);
    mnuMsgReplyToAll = addCommand(mnuMsg, Command::MsgReplyToAll);
    mnuMsgForward = addCommand(mnuMsg, Command::MsgForward);
    mnuMsg->addSeparator();
    mnuMsgDelete = addCommand(mnuMsg, Command::MsgDelete);
    mnuMsgMove = addCommand(mnuMsg, Command::MsgMove);
    mnuMsg->addSeparator();
    mnuMsgPrivate = addCommand(mnuMsg, Command::MsgPrivate);

    mnuTools = addMenu(window, Menu::Tools);
    // The reader's action is kept under a menu name of this class and shown here as it is.
    // QMenu::addAction does not take ownership of an action handed to it, so the reader must
    // outlive the use of this menu item, and rot13 must not be null.
    mnuToolsROT13 = rot13;
    mnuTools->addAction(mnuToolsROT13);
    mnuTools->addSeparator();
    mnuToolsCustomizeToolbar = addCommand(mnuTools, Command::ToolsCustomizeToolbar);
    mnuToolsSettings = addCommand(mnuTools, Command::ToolsSettings);

    mnuHelp = addMenu(window, Menu::Help);
    mnuHelpContents = addCommand(mnuHelp, Command::HelpContents);
    mnuHelpReadme = addCommand(mnuHelp, Command::HelpReadme);
    mnuHelp->addSeparator();
    mnuHelpAbout = addCommand(mnuHelp, Command::HelpAbout);

    // Made without a menu, so the window is its parent and deletes it. It has to exist before
    // toolbarEntries is called below.
    toolbarSave = new QAction(QStringLiteral("Tallenna viesti"), window);
    toolbarSave->setObjectName(QStringLiteral("toolbarSave"));

    toolbarSave->setIcon(appIcon(AppIcon::SaveReply));
    // The icon is set on the menu's own action, so the menu item and the toolbar button get it
    // together. The themed ones name a desktop icon together with a standard pixmap of the Qt
    // style.
    mnuFilePrint->setIcon(themeIcon("document-print", QStyle::SP_FileDialogDetailedView));
    mnuFileContacts->setIcon(appIcon(AppIcon::Contacts));
    mnuEditCopy->setIcon(themeIcon("edit-copy", QStyle::SP_FileLinkIcon));
    mnuEditFind->setIcon(appIcon(AppIcon::Find));
    mnuViewPrevious->setIcon(themeIcon("go-previous", QStyle::SP_ArrowBack));
    mnuViewNext->setIcon(themeIcon("go-next", QStyle::SP_ArrowForward));
    mnuViewChainPrevious->setIcon(themeIcon("go-up", QStyle::SP_MediaSeekBackward));
    mnuViewChainNext->setIcon(themeIcon("go-down", QStyle::SP_MediaSeekForward));
    // Comes last because toolbarEntries copies the action pointers into its table: an action
    // created after this call would be listed with an unset pointer.
    applyTooltips(toolbarEntries());
}

QList<ToolbarEntry> ViewerActions::toolbarEntries() const {
    // The rows written out hold a short English name, a Finnish text that starts with the menu's
    // name, the button's caption and the action. The message commands take their texts from the
    // shared toolbarEntry instead. The order of the rows is the default order of the buttons.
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
        toolbarEntry(Command::MsgNew, mnuMsgNew),
        toolbarEntry(Command::MsgReply, mnuMsgReply),
        toolbarEntry(Command::MsgReplyToAll, mnuMsgReplyToAll),
        toolbarEntry(Command::MsgForward, mnuMsgForward),
        toolbarEntry(Command::MsgDelete, mnuMsgDelete),
        toolbarEntry(Command::MsgMove, mnuMsgMove),
        toolbarEntry(Command::MsgPrivate, mnuMsgPrivate),
    };
}

QList<ToolbarButton> ViewerActions::toolbarButtons() const {
    return toolbarButtonsOf(toolbarEntries());
}

} // namespace rilo::ui
