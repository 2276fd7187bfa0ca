#pragma once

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

} // namespace rilo::ui
