#include "CommonCommands.h"

#include "AppIcons.h"
#include "MenuItems.h"
#include "WindowPlacement.h"
#include "store/WindowSettings.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <optional>

namespace rilo::ui {
namespace {

struct MenuSpec {
    const char* name;
    const char* caption;
};

MenuSpec menuSpec(Menu menu) {
    switch (menu) {
    case Menu::File:
        return {"mnuFile", "&Tiedosto"};
    case Menu::Edit:
        return {"mnuEdit", "&Muokkaa"};
    case Menu::View:
        return {"mnuView", "&Näytä"};
    case Menu::Message:
        return {"mnuMsg", "&Viesti"};
    case Menu::Tools:
        return {"mnuTools", "T&yökalut"};
    case Menu::Help:
        return {"mnuHelp", "&Ohje"};
    }
    return {"", ""};
}

struct CommandSpec {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
    std::optional<AppIcon> icon;
    bool checkable = false;
    // The toolbar button: its key in the saved arrangement, the customise dialog's text and the
    // tooltip. No key: the command has no button.
    const char* buttonKey = nullptr;
    const char* buttonDescription = nullptr;
    const char* tooltip = nullptr;
};

// Every field named, so that a short entry leaves the rest at their defaults.
CommandSpec makeSpec(const char* name, const char* caption, const QKeySequence& shortcut = {},
                     std::optional<AppIcon> icon = {}, bool checkable = false,
                     const char* buttonKey = nullptr, const char* buttonDescription = nullptr,
                     const char* tooltip = nullptr) {
    return {name, caption, shortcut, icon, checkable, buttonKey, buttonDescription, tooltip};
}

CommandSpec commandSpec(Command command) {
    switch (command) {
    case Command::ViewToolbar:
        return makeSpec("mnuViewToolbar", "&Työkalurivi", {}, {}, true);
    case Command::ViewStatusbar:
        return makeSpec("mnuViewStatusbar", "T&ilarivi", {}, {}, true);
    case Command::ViewToolbarText:
        return makeSpec("mnuViewToolbarText", "Tekstit k&uvakkeiden alla", {}, {}, true);
    case Command::MsgNew:
        return makeSpec("mnuMsgNew", "&Uusi viesti", QKeySequence(Qt::CTRL | Qt::Key_N),
                        AppIcon::NewMessage, false, "new msg", "Viesti - Uusi viesti",
                        "Uusi viesti");
    case Command::MsgReply:
        return makeSpec("mnuMsgReply", "&Vastaa", QKeySequence(Qt::CTRL | Qt::Key_R),
                        AppIcon::Reply, false, "reply", "Viesti - Vastaa", "Vastaa");
    case Command::MsgReplyToAll:
        return makeSpec("mnuMsgReplyToAll", "Vastaa &kaikille", QKeySequence(Qt::CTRL | Qt::Key_G),
                        AppIcon::ReplyAll, false, "reply all", "Viesti - Vastaa kaikille",
                        "Vastaa kaikille");
    case Command::MsgForward:
        return makeSpec("mnuMsgForward", "V&älitä", QKeySequence(Qt::CTRL | Qt::Key_F),
                        AppIcon::Forward, false, "forward", "Viesti - Välitä", "Välitä");
    case Command::MsgDelete:
        return makeSpec("mnuMsgDelete", "&Poista", QKeySequence(Qt::Key_Delete), AppIcon::Delete,
                        false, "delete", "Viesti - Poista", "Poista");
    case Command::MsgMove:
        return makeSpec("mnuMsgMove", "&Siirrä", QKeySequence(Qt::CTRL | Qt::Key_M), AppIcon::Move,
                        false, "move", "Viesti - Siirrä", "Siirrä");
    case Command::MsgPrivate:
        return makeSpec("mnuMsgPrivate", "&Yksityinen viesti", QKeySequence(Qt::CTRL | Qt::Key_T),
                        AppIcon::Private, true, "private", "Viesti - Yksityinen viesti",
                        "Yksityinen viesti");
    case Command::ToolsCustomizeToolbar:
        return makeSpec("mnuToolsCustomizeToolbar", "&Mukauta työkalurivi...");
    case Command::ToolsSettings:
        return makeSpec("mnuToolsSettings", "&Asetukset...");
    case Command::HelpContents:
        return makeSpec("mnuHelpContents", "&Ohjeen sisällys", QKeySequence(Qt::Key_F1));
    case Command::HelpReadme:
        return makeSpec("mnuHelpReadme", "&Lueminut");
    case Command::HelpAbout:
        return makeSpec("mnuHelpAbout", "&Tietoja rilosta...");
    }
    return makeSpec("", "");
}

} // namespace

QMenu* addMenu(QMainWindow* window, Menu menu) {
    const MenuSpec spec = menuSpec(menu);
    return addMenu(window, spec.name, QString::fromUtf8(spec.caption));
}

QAction* addCommand(QMenu* menu, Command command, bool enabled) {
    const CommandSpec spec = commandSpec(command);
    QAction* action =
        addMenuItem(menu, spec.name, QString::fromUtf8(spec.caption), spec.shortcut, enabled);
    action->setCheckable(spec.checkable);
    if (command == Command::ViewToolbar || command == Command::ViewStatusbar)
        action->setChecked(true);
    if (spec.icon)
        action->setIcon(appIcon(*spec.icon));
    if (command == Command::HelpContents) {
        action->setVisible(false);
        // A hidden menu item keeps its shortcut only while the window holds the action itself.
        if (QWidget* window = menu->parentWidget() ? menu->parentWidget()->window() : nullptr)
            window->addAction(action);
    }
    return action;
}

ToolbarEntry toolbarEntry(Command command, QAction* action) {
    const CommandSpec spec = commandSpec(command);
    if (!spec.buttonKey)
        return {};
    return {QString::fromUtf8(spec.buttonKey), QString::fromUtf8(spec.buttonDescription),
            QString::fromUtf8(spec.tooltip), action};
}

void showToolbarText(QToolBar* toolbar, bool on) {
    toolbar->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

void connectCommonItems(const CommonItems& items, const CommonWiring& wiring) {
    using namespace store::settings;
    QMainWindow* window = wiring.window;
    store::SettingsStore& settings = *wiring.settings;
    const Window kind = wiring.kind;
    QToolBar* toolbar = wiring.toolbar;
    if (QAction* toggle = items.viewToolbar) {
        QObject::connect(toggle, &QAction::triggered, window,
                         [toolbar, toggle, &settings, kind](bool on) {
                             setBarVisible(toolbar, toggle, settings,
                                           placement(kind, Placement::ToolbarVisible), on);
                         });
    }
    if (QAction* toggle = items.viewStatusbar) {
        QObject::connect(toggle, &QAction::triggered, window,
                         [window, toggle, &settings, kind](bool on) {
                             setBarVisible(window->statusBar(), toggle, settings,
                                           placement(kind, Placement::StatusbarVisible), on);
                         });
    }
    if (QAction* text = items.viewToolbarText) {
        text->setChecked(settings.getInt(ToolbarText) == 1);
        showToolbarText(toolbar, text->isChecked());
        QObject::connect(text, &QAction::triggered, window, [toolbar, &settings](bool on) {
            settings.save(ToolbarText, on ? 1 : 0);
            showToolbarText(toolbar, on);
        });
    }
    if (items.toolsCustomizeToolbar && wiring.customizeToolbar)
        QObject::connect(items.toolsCustomizeToolbar, &QAction::triggered, window,
                         wiring.customizeToolbar);
    if (items.toolsSettings) {
        QObject::connect(items.toolsSettings, &QAction::triggered, window,
                         [window, show = wiring.showSettings] {
                             if (show)
                                 show(window);
                         });
    }
    if (items.helpAbout) {
        QObject::connect(items.helpAbout, &QAction::triggered, window,
                         [window, show = wiring.showAbout] {
                             if (show)
                                 show(window);
                         });
    }
    if (items.helpReadme) {
        QObject::connect(items.helpReadme, &QAction::triggered, window, [show = wiring.showReadme] {
            if (show)
                show();
        });
    }
}

} // namespace rilo::ui
