#pragma once

#include "store/SettingsStore.h"

#include <QFont>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace rilo::ui {

// A checkable menu item stored as "1" or "0" in the settings: checked from the stored value, and
// on each click it stores the new state and calls apply with it (also once now).
QAction* addSettingToggle(QMenu* menu, const char* name, const QString& caption,
                          store::SettingsStore& settings, const store::Setting& setting,
                          const std::function<void(bool)>& apply);

// The font of message bodies: the desktop's fixed-width font (its glyphs cover the box drawing
// and block characters of BBS art), or the proportional Arial 9.75 point.
QFont bodyFont(bool fixedWidth);

// Adds "Tasalevyinen fontti" to a View menu: switches body between the fixed-width and the
// proportional font, remembered in the settings for every window.
QAction* addFixedFontItem(QMenu* view, QWidget* body, store::SettingsStore& settings);

} // namespace rilo::ui
