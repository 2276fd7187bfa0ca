#pragma once

#include "ui/shared/ToolbarButton.h"

#include <QList>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

namespace rilo::ui {

// The editor's menus and commands, each a QAction named after its menu item. The toolbar shows
// the same actions, so a button is enabled, and a two-state button pressed, exactly when its
// menu item is enabled or checked.
class EditorActions {
public:
    explicit EditorActions(QMainWindow* window);

    QMenu* mnuFile;
    QMenu* mnuEdit;
    QMenu* mnuView;
    QMenu* mnuMsg;
    QMenu* mnuInsert;
    QMenu* mnuTools;
    QMenu* mnuHelp;

    QAction* mnuFileSend;
    QAction* mnuFileClose;
    QAction* mnuEditUndo;
    QAction* mnuEditRedo;
    QAction* mnuEditCut;
    QAction* mnuEditCopy;
    QAction* mnuEditPaste;
    QAction* mnuEditSelectAll;
    QAction* mnuEditFind;
    QAction* mnuEditReplace;
    QAction* mnuViewToolbar;
    QAction* mnuViewToolbarText;
    QAction* mnuViewStatusbar;
    QAction* mnuMsgNew;
    QAction* mnuMsgForward;
    QAction* mnuMsgReceipt;
    QAction* mnuMsgPrivate;
    QAction* mnuInsertTextFile;
    QAction* mnuInsertAttachment;
    // "Tarkista oikeinkirjoitus" (F7) and the per-message switch of checking as one types.
    QAction* mnuToolsProof;
    QAction* mnuToolsSpellAsYouType;
    QAction* mnuToolsRot13;
    QAction* mnuToolsRecipients;
    QAction* mnuToolsCheckNames;
    QAction* mnuToolsCustomizeToolbar;
    QAction* mnuToolsSettings;
    QAction* mnuHelpReadme;
    QAction* mnuHelpAbout;
    // The toolbar's proofreading button: runs the spelling check like the menu item.
    QAction* tbrProof;

    // The toolbar's buttons in their default order.
    QList<ToolbarEntry> toolbarEntries() const;
    QList<ToolbarButton> toolbarButtons() const;
};

} // namespace rilo::ui
