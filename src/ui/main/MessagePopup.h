#pragma once

#include "session/NodeKind.h"

#include <QPoint>

#include <functional>

class QMenu;

namespace rilo::ui {

class MainActions;

// The message list's pop-up menu: first, in bold, what a double click does on the listed node
// ("Näytä", "Muokkaa" in the outbox, "Kumoa Poista" in the trash can), then the main menu's
// message commands, each enabled as its menu item is.
class MessagePopup {
public:
    // Fills popup afresh and shows it at the global position. open runs the first item.
    static void show(QMenu* popup, const MainActions& actions, session::NodeKind kind,
                     bool listEnabled, const std::function<void()>& open, const QPoint& at);
};

} // namespace rilo::ui
