#pragma once

#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

class QAction;
class QMainWindow;
class QWidget;

namespace rilo::ui {

// Window placement is stored in twips (1/1440 inch) under the window's own keys ("MainLeft",
// "ViewerLeft", ...), converted by the screen's logical DPI.
int toPixels(int twips, const QWidget* widget);
int toTwips(int pixels, const QWidget* widget);

// Restores left, top, width, height and window state, and the visibility of the toolbar and
// status bar with the check marks of their View menu items.
void restorePlacement(QMainWindow& window, store::settings::Window kind,
                      const store::SettingsStore& settings, QWidget* toolbar,
                      QAction* toolbarToggle, QAction* statusbarToggle);
// Normal: writes left, top, width, height and state 0; maximised: only the state 2;
// minimised: nothing.
void savePlacement(const QMainWindow& window, store::settings::Window kind,
                   store::SettingsStore& settings);
// Shows or hides a bar, checks its View item and stores "True"/"False" under key.
void setBarVisible(QWidget* bar, QAction* toggle, store::SettingsStore& settings,
                   const store::Setting& key, bool visible);

} // namespace rilo::ui
