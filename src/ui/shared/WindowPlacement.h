#pragma once

#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

#include <QRect>
#include <QSize>

class QAction;
class QMainWindow;
class QPlainTextEdit;
class QWidget;

namespace rilo::ui {

// Window placement is stored in twips (1/1440 inch) under the window's own keys ("MainLeft",
// "ViewerLeft", ...), converted by the screen's logical DPI.
int toPixels(int twips, const QWidget* widget);
int toTwips(int pixels, const QWidget* widget);

// The size a window takes while no placement of it is stored, from the screen's available area:
// the main window three quarters of it; a message window 60 % of its height and wide enough for
// 80 columns of its body text.
QRect availableScreenArea(const QWidget& window);
QSize mainWindowFirstSize(const QRect& available);
QSize messageWindowFirstSize(const QRect& available, const QPlainTextEdit& body);

// Restores left, top, width, height and window state, and the visibility of the toolbar and
// status bar with the check marks of their View menu items. While none of left, top, width and
// height is stored, a valid firstSize places the window centred on its screen in that size, in
// the stored state or else normal; an invalid one keeps the stored keys' defaults.
void restorePlacement(QMainWindow& window, store::settings::Window kind,
                      const store::SettingsStore& settings, QWidget* toolbar,
                      QAction* toolbarToggle, QAction* statusbarToggle, QSize firstSize = QSize());
// Normal: writes left, top, width, height and state 0; maximised: only the state 2;
// minimised: nothing.
void savePlacement(const QMainWindow& window, store::settings::Window kind,
                   store::SettingsStore& settings);
// Shows or hides a bar, checks its View item and stores "True"/"False" under key.
void setBarVisible(QWidget* bar, QAction* toggle, store::SettingsStore& settings,
                   const store::Setting& key, bool visible);

} // namespace rilo::ui
