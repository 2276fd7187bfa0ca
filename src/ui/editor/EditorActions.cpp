#include "ui/editor/EditorActions.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

namespace rilo::ui {
namespace {

QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

QMenu* addMenu(QMainWindow* window, const char* name, const QString& caption) {
    QMenu* menu = window->menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// An icon from the desktop's theme, or one of Qt's own where the theme has none.
QIcon icon(const char* themeName, QStyle::StandardPixmap fallback) {
    const QString name = QString::fromLatin1(themeName);
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QApplication::style()->standardIcon(fallback);
}

} // namespace

EditorActions::EditorActions(QMainWindow* window) {
    mnuFile = addMenu(window, "mnuFile", QStringLiteral("&Tiedosto"));
    mnuFileSend = addItem(mnuFile, "mnuFileSend", QStringLiteral("&Lähetä viesti"),
                          QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFile->addSeparator();
    mnuFileClose = addItem(mnuFile, "mnuFileClose", QStringLiteral("&Sulje"));

    mnuEdit = addMenu(window, "mnuEdit", QStringLiteral("&Muokkaa"));
    mnuEditUndo = addItem(mnuEdit, "mnuEditUndo", QStringLiteral("Ei voi kumota"),
                          QKeySequence(Qt::CTRL | Qt::Key_Z));
    mnuEditUndo->setEnabled(false);
    mnuEdit->addSeparator();
    mnuEditCut = addItem(mnuEdit, "mnuEditCut", QStringLiteral("&Leikkaa"),
                         QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuEditCopy = addItem(mnuEdit, "mnuEditCopy", QStringLiteral("K&opioi"),
                          QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste = addItem(mnuEdit, "mnuEditPaste", QStringLiteral("L&iitä"),
                           QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEdit->addSeparator();
    mnuEditSelectAll = addItem(mnuEdit, "mnuEditSelectAll", QStringLiteral("&Valitse kaikki"),
                               QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuEdit->addSeparator();
    mnuEditFind =
        addItem(mnuEdit, "mnuEditFind", QStringLiteral("&Etsi..."), QKeySequence(Qt::Key_F3));
    mnuEditReplace = addItem(mnuEdit, "mnuEditReplace", QStringLiteral("Ko&rvaa..."),
                             QKeySequence(Qt::CTRL | Qt::Key_H));

    mnuView = addMenu(window, "mnuView", QStringLiteral("&Näytä"));
    mnuViewToolbar = addItem(mnuView, "mnuViewToolbar", QStringLiteral("&Työkalurivi"));
    mnuViewToolbar->setCheckable(true);
    mnuViewToolbar->setChecked(true);
    mnuViewStatusbar = addItem(mnuView, "mnuViewStatusbar", QStringLiteral("T&ilarivi"));
    mnuViewStatusbar->setCheckable(true);
    mnuViewStatusbar->setChecked(true);

    mnuMsg = addMenu(window, "mnuMsg", QStringLiteral("&Viesti"));
    mnuMsgNew = addItem(mnuMsg, "mnuMsgNew", QStringLiteral("&Uusi viesti"),
                        QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuMsg->addSeparator();
    mnuMsgForward = addItem(mnuMsg, "mnuMsgForward", QStringLiteral("&Välitä"),
                            QKeySequence(Qt::CTRL | Qt::Key_F));
    mnuMsg->addSeparator();
    mnuMsgReceipt = addItem(mnuMsg, "mnuMsgReceipt", QStringLiteral("Vaadi &lukukuittaus"));
    mnuMsgReceipt->setCheckable(true);
    mnuMsgPrivate = addItem(mnuMsg, "mnuMsgPrivate", QStringLiteral("&Yksityinen viesti"),
                            QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuMsgPrivate->setCheckable(true);

    mnuInsert = addMenu(window, "mnuInsert", QStringLiteral("&Lisää"));
    mnuInsertTextFile = addItem(mnuInsert, "mnuInsertTextFile", QStringLiteral("&Tekstitiedosto"));
    mnuInsertAttachment =
        addItem(mnuInsert, "mnuInsertAttachment", QStringLiteral("&Liitetiedosto"));

    mnuTools = addMenu(window, "mnuTools", QStringLiteral("&Työkalut"));
    mnuToolsProof =
        addItem(mnuTools, "mnuToolsProof", QStringLiteral("&Oikoluku"), QKeySequence(Qt::Key_F7));
    mnuToolsProof->setVisible(false);
    // A hidden menu item keeps its shortcut only while the window holds the action itself.
    window->addAction(mnuToolsProof);
    mnuToolsRot13 = addItem(mnuTools, "mnuToolsRot13", QStringLiteral("&Salaa viesti (ROT-13)"));
    mnuToolsRot13->setCheckable(true);
    mnuTools->addSeparator();
    mnuToolsRecipients =
        addItem(mnuTools, "mnuToolsRecipients", QStringLiteral("Valit&se vastaanottajat..."));
    mnuToolsCheckNames = addItem(mnuTools, "mnuToolsCheckNames", QStringLiteral("Ta&rkista nimet"),
                                 QKeySequence(Qt::CTRL | Qt::Key_K));
    mnuTools->addSeparator();
    mnuToolsCustomizeToolbar =
        addItem(mnuTools, "mnuToolsCustomizeToolbar", QStringLiteral("&Mukauta työkalurivi..."));
    mnuToolsSettings = addItem(mnuTools, "mnuToolsSettings", QStringLiteral("&Asetukset..."));

    mnuHelp = addMenu(window, "mnuHelp", QStringLiteral("&Ohje"));
    mnuHelpReadme = addItem(mnuHelp, "mnuHelpReadme", QStringLiteral("&Lueminut"));
    mnuHelp->addSeparator();
    mnuHelpAbout =
        addItem(mnuHelp, "mnuHelpAbout", QStringLiteral("&Tietoja Halvora Postora 32:sta..."));

    tbrProof = new QAction(QStringLiteral("Oikoluku"), window);
    tbrProof->setObjectName(QStringLiteral("tbrProof"));

    mnuFileSend->setIcon(icon("mail-send", QStyle::SP_ArrowForward));
    mnuEditUndo->setIcon(icon("edit-undo", QStyle::SP_ArrowBack));
    mnuEditCut->setIcon(icon("edit-cut", QStyle::SP_DialogDiscardButton));
    mnuEditCopy->setIcon(icon("edit-copy", QStyle::SP_FileLinkIcon));
    mnuEditPaste->setIcon(icon("edit-paste", QStyle::SP_DialogApplyButton));
    mnuEditFind->setIcon(icon("edit-find", QStyle::SP_FileDialogContentsView));
    mnuEditReplace->setIcon(icon("edit-find-replace", QStyle::SP_BrowserReload));
    mnuMsgNew->setIcon(icon("mail-message-new", QStyle::SP_FileIcon));
    mnuMsgForward->setIcon(icon("mail-forward", QStyle::SP_ArrowRight));
    mnuMsgReceipt->setIcon(icon("mail-mark-important", QStyle::SP_MessageBoxInformation));
    mnuMsgPrivate->setIcon(icon("security-high", QStyle::SP_MessageBoxWarning));
    mnuInsertAttachment->setIcon(icon("mail-attachment", QStyle::SP_FileDialogNewFolder));
    mnuToolsProof->setIcon(icon("tools-check-spelling", QStyle::SP_DialogHelpButton));
    tbrProof->setIcon(mnuToolsProof->icon());
    mnuToolsRecipients->setIcon(icon("x-office-address-book", QStyle::SP_DirHomeIcon));
    mnuToolsCheckNames->setIcon(icon("dialog-ok", QStyle::SP_DialogYesButton));
    for (const EditorToolbarEntry& entry : toolbarEntries())
        entry.action->setToolTip(entry.tooltip);
}

QList<EditorToolbarEntry> EditorActions::toolbarEntries() const {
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
        {QStringLiteral("new msg"), QStringLiteral("Viesti - Uusi viesti"),
         QStringLiteral("Uusi viesti"), mnuMsgNew},
        {QStringLiteral("forward"), QStringLiteral("Viesti - Välitä"), QStringLiteral("Välitä"),
         mnuMsgForward},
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
        {QStringLiteral("private"), QStringLiteral("Viesti - Yksityinen viesti"),
         QStringLiteral("Yksityinen viesti"), mnuMsgPrivate},
    };
}

QList<ToolbarButton> EditorActions::toolbarButtons() const {
    QList<ToolbarButton> buttons;
    for (const EditorToolbarEntry& entry : toolbarEntries())
        buttons.append({entry.key, entry.description, entry.action});
    return buttons;
}

} // namespace rilo::ui
