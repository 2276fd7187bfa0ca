#pragma once

#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"
#include "ui/shared/ToolbarButton.h"

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace rilo::ui {

// The menus and commands that the main window, the viewer and the editor have in common,
// declared once: object name, caption with its access key, shortcut, icon and toolbar button.
// The access keys of the menu bar are unique: "&Tiedosto" takes Alt+T, so "T&yökalut" takes
// Alt+Y.
enum class Menu { File, Edit, View, Message, Tools, Help };

enum class Command {
    ViewToolbar,
    ViewStatusbar,
    ViewToolbarText,
    MsgNew,
    MsgReply,
    MsgReplyToAll,
    MsgForward,
    MsgDelete,
    MsgMove,
    MsgPrivate,
    ToolsCustomizeToolbar,
    ToolsSettings,
    HelpContents,
    HelpReadme,
    HelpAbout,
};

QMenu* addMenu(QMainWindow* window, Menu menu);
// Adds the command's item to menu, named and captioned as the table says. The bar toggles start
// checked; "Ohjeen sisällys" is hidden but keeps its F1 through the window.
QAction* addCommand(QMenu* menu, Command command, bool enabled = true);
// The command's toolbar button; the action is the window's menu item.
ToolbarEntry toolbarEntry(Command command, QAction* action);

// Where a window keeps its bars and what its shared tools and help items open.
struct CommonWiring {
    QMainWindow* window = nullptr;
    QToolBar* toolbar = nullptr;
    store::settings::Window kind = store::settings::Window::Main;
    store::SettingsStore* settings = nullptr;
    // Runs the window's own toolbar customising; the item is left alone when unset.
    std::function<void()> customizeToolbar = {};
    std::function<void(QWidget* parent)> showSettings = {};
    std::function<void(QWidget* parent)> showAbout = {};
    std::function<void()> showReadme = {};
};

// The shared items a window has (any may be null): the bar toggles store their state, the text
// under the toolbar's icons follows its setting, and the tools and help items run the wiring's
// handlers.
struct CommonItems {
    QAction* viewToolbar = nullptr;
    QAction* viewStatusbar = nullptr;
    QAction* viewToolbarText = nullptr;
    QAction* toolsCustomizeToolbar = nullptr;
    QAction* toolsSettings = nullptr;
    QAction* helpReadme = nullptr;
    QAction* helpAbout = nullptr;
};
void connectCommonItems(const CommonItems& items, const CommonWiring& wiring);

// Shows the toolbar's captions under its icons, or the icons alone.
void showToolbarText(QToolBar* toolbar, bool on);

} // namespace rilo::ui
