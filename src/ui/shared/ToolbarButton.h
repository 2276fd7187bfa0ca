#pragma once

#include <QList>
#include <QString>

class QAction;

namespace rilo::ui {

// One command a toolbar may show. The action is the window's menu action itself, so the button
// follows the menu item's enabled state and runs the same handler without any copying.
struct ToolbarButton {
    // Stable lower-case word that names the button in the saved arrangement ("new", "reply all").
    QString key;
    // Shown in the customise dialog ("Tiedosto - Uusi istunto").
    QString description;
    QAction* action = nullptr;
};

// How a window declares a button: its key, the customise dialog's description, the tooltip and
// the menu action it stands for.
struct ToolbarEntry {
    QString key;
    QString description;
    QString tooltip;
    QAction* action = nullptr;
};

// Gives every entry's action its tooltip.
void applyTooltips(const QList<ToolbarEntry>& entries);
// The buttons the customise dialog and the stored arrangement work with.
QList<ToolbarButton> toolbarButtonsOf(const QList<ToolbarEntry>& entries);

} // namespace rilo::ui
