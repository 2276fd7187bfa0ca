#include "ui/editor/EditorActions.h"

#include "ui/shared/CommonCommands.h"
#include "ui/shared/DrawnIcons.h"
#include "ui/shared/MenuItems.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

namespace rilo::ui {

EditorActions::EditorActions(QMainWindow* window) {
    mnuFile = addMenu(window, Menu::File);
    mnuFileSend = addMenuItem(mnuFile, "mnuFileSend", QStringLiteral("&Lähetä viesti"),
                              QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFile->addSeparator();
    mnuFileClose = addMenuItem(mnuFile, "mnuFileClose", QStringLiteral("&Sulje"));

    mnuEdit = addMenu(window, Menu::Edit);
    mnuEditUndo = addMenuItem(mnuEdit, "mnuEditUndo", QStringLiteral("Ei voi kumota"),
                              QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuEditUndo->setEnabled(false);
    mnuEditRedo = addMenuItem(mnuEdit, "mnuEditRedo", QStringLiteral("&Tee uudelleen"),
                              QKeySequence(Qt::CTRL | Qt::Key_Y), false);
    mnuEditRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    mnuEdit->addSeparator();
    mnuEditCut = addMenuItem(mnuEdit, "mnuEditCut", QStringLiteral("&Leikkaa"),
                             QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuEditCopy = addMenuItem(mnuEdit, "mnuEditCopy", QStringLiteral("K&opioi"),
                              QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste = addMenuItem(mnuEdit, "mnuEditPaste", QStringLiteral("L&iitä"),
                               QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEdit->addSeparator();
    mnuEditSelectAll = addMenuItem(mnuEdit, "mnuEditSelectAll", QStringLiteral("&Valitse kaikki"),
                                   QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuEdit->addSeparator();
    mnuEditFind =
        addMenuItem(mnuEdit, "mnuEditFind", QStringLiteral("&Etsi..."), QKeySequence(Qt::Key_F3));
    mnuEditReplace = addMenuItem(mnuEdit, "mnuEditReplace", QStringLiteral("Ko&rvaa..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_H));

    mnuView = addMenu(window, Menu::View);
    mnuViewToolbar = addCommand(mnuView, Command::ViewToolbar);
    mnuViewToolbarText = addCommand(mnuView, Command::ViewToolbarText);
    mnuViewStatusbar = addCommand(mnuView, Command::ViewStatusbar);

    mnuMsg = addMenu(window, Menu::Message);
    mnuMsgNew = addCommand(mnuMsg, Command::MsgNew);
    mnuMsg->addSeparator();
    mnuMsgForward = addCommand(mnuMsg, Command::MsgForward);
    mnuMsg->addSeparator();
    mnuMsgReceipt = addMenuItem(mnuMsg, "mnuMsgReceipt", QStringLiteral("Vaadi &lukukuittaus"));
    mnuMsgReceipt->setCheckable(true);
    mnuMsgPrivate = addCommand(mnuMsg, Command::MsgPrivate);

    mnuInsert = addMenu(window, "mnuInsert", QStringLiteral("&Lisää"));
    mnuInsertTextFile =
        addMenuItem(mnuInsert, "mnuInsertTextFile", QStringLiteral("&Tekstitiedosto"));
    mnuInsertAttachment =
        addMenuItem(mnuInsert, "mnuInsertAttachment", QStringLiteral("&Liitetiedosto"));

    mnuTools = addMenu(window, Menu::Tools);
    mnuToolsProof =
        addMenuItem(mnuTools, "mnuToolsProof", QStringLiteral("Tarkista &oikeinkirjoitus"),
                    QKeySequence(Qt::Key_F7));
    mnuToolsSpellAsYouType = addMenuItem(mnuTools, "mnuToolsSpellAsYouType",
                                         QStringLiteral("Tarkista &kirjoitettaessa"));
    mnuToolsSpellAsYouType->setCheckable(true);
    mnuTools->addSeparator();
    mnuToolsRot13 =
        addMenuItem(mnuTools, "mnuToolsRot13", QStringLiteral("&Salaa viesti (ROT-13)"));
    mnuToolsRot13->setCheckable(true);
    mnuTools->addSeparator();
    mnuToolsRecipients =
        addMenuItem(mnuTools, "mnuToolsRecipients", QStringLiteral("Valitse &vastaanottajat..."));
    mnuToolsCheckNames =
        addMenuItem(mnuTools, "mnuToolsCheckNames", QStringLiteral("Ta&rkista nimet"),
                    QKeySequence(Qt::CTRL | Qt::Key_K));
    mnuTools->addSeparator();
    mnuToolsCustomizeToolbar = addCommand(mnuTools, Command::ToolsCustomizeToolbar);
    mnuToolsSettings = addCommand(mnuTools, Command::ToolsSettings);

    mnuHelp = addMenu(window, Menu::Help);
    mnuHelpReadme = addCommand(mnuHelp, Command::HelpReadme);
    mnuHelp->addSeparator();
    mnuHelpAbout = addCommand(mnuHelp, Command::HelpAbout);

    tbrProof = new QAction(QStringLiteral("Oikoluku"), window);
    tbrProof->setObjectName(QStringLiteral("tbrProof"));

    mnuFileSend->setIcon(themeIcon("mail-send", QStyle::SP_ArrowForward));
    mnuEditUndo->setIcon(themeIcon("edit-undo", QStyle::SP_ArrowBack));
    mnuEditRedo->setIcon(themeIcon("edit-redo", QStyle::SP_ArrowForward));
    mnuEditCut->setIcon(themeOrDrawn("edit-cut", DrawnIcon::Cut));
    mnuEditCopy->setIcon(themeIcon("edit-copy", QStyle::SP_FileLinkIcon));
    mnuEditPaste->setIcon(themeOrDrawn("edit-paste", DrawnIcon::Paste));
    mnuEditFind->setIcon(themeIcon("edit-find", QStyle::SP_FileDialogContentsView));
    mnuEditReplace->setIcon(themeIcon("edit-find-replace", QStyle::SP_BrowserReload));
    mnuMsgReceipt->setIcon(themeIcon("mail-mark-important", QStyle::SP_MessageBoxInformation));
    mnuInsertAttachment->setIcon(themeIcon("mail-attachment", QStyle::SP_FileDialogNewFolder));
    mnuToolsProof->setIcon(themeIcon("tools-check-spelling", QStyle::SP_DialogHelpButton));
    tbrProof->setIcon(mnuToolsProof->icon());
    mnuToolsRecipients->setIcon(themeIcon("x-office-address-book", QStyle::SP_DirHomeIcon));
    mnuToolsCheckNames->setIcon(themeIcon("dialog-ok", QStyle::SP_DialogYesButton));
    applyTooltips(toolbarEntries());
}

QList<ToolbarEntry> EditorActions::toolbarEntries() const {
    return {
        {QStringLiteral("send"), QStringLiteral("Tiedosto - Lähetä"), QStringLiteral("Lähetä"),
         mnuFileSend},
        {QStringLiteral("undo"), QStringLiteral("Muokkaa - Kumoa"), QStringLiteral("Kumoa"),
         mnuEditUndo},
        {QStringLiteral("cut"), QStringLiteral("Muokkaa - Leikkaa"), QStringLiteral("Leikkaa"),
         mnuEditCut},
        {QStringLiteral("copy"), QStringLiteral("Muokkaa - Kopioi"), QStringLiteral("Kopioi"),
         mnuEditCopy},
        {QStringLiteral("paste"), QStringLiteral("Muokkaa - Liitä"), QStringLiteral("Liitä"),
         mnuEditPaste},
        {QStringLiteral("find"), QStringLiteral("Muokkaa - Etsi"), QStringLiteral("Etsi"),
         mnuEditFind},
        {QStringLiteral("replace"), QStringLiteral("Muokkaa - Korvaa"), QStringLiteral("Korvaa"),
         mnuEditReplace},
        toolbarEntry(Command::MsgNew, mnuMsgNew),
        toolbarEntry(Command::MsgForward, mnuMsgForward),
        {QStringLiteral("proof"), QStringLiteral("Työkalut - Oikoluku"), QStringLiteral("Oikoluku"),
         tbrProof},
        {QStringLiteral("contacts"), QStringLiteral("Työkalut - Valitse vastaanottajat"),
         QStringLiteral("Valitse vastaanottajat"), mnuToolsRecipients},
        {QStringLiteral("check names"), QStringLiteral("Työkalut - Tarkista nimet"),
         QStringLiteral("Tarkista nimet"), mnuToolsCheckNames},
        {QStringLiteral("attach"), QStringLiteral("Lisää - Liitetiedosto"),
         QStringLiteral("Lisää liitetiedosto"), mnuInsertAttachment},
        {QStringLiteral("receipt"), QStringLiteral("Viesti - Vaadi lukukuittaus"),
         QStringLiteral("Vaadi lukukuittaus"), mnuMsgReceipt},
        toolbarEntry(Command::MsgPrivate, mnuMsgPrivate),
    };
}

QList<ToolbarButton> EditorActions::toolbarButtons() const {
    return toolbarButtonsOf(toolbarEntries());
}

} // namespace rilo::ui
