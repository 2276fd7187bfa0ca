#pragma once

#include <functional>

class QLineEdit;
class QWidget;

// Small behaviours shared by the settings pages.
namespace rilo::ui::settingscontrols {

// A control switched on by an option is enabled with a white background; switched off it is
// disabled and grey.
void switchControl(QWidget* control, bool on);

// A fixed grey background, for read-only references.
void greyBackground(QWidget* control);

// Lets only the keys of an e-mail address into the box (see session::emailKeyPasses); any
// other typed character is dropped with a beep. Keys that type nothing (arrows, Delete, Tab,
// Enter, Escape) and shortcuts with Ctrl or Alt are left alone.
void filterEmailKeys(QLineEdit* box);

// Calls action for a typed character in a read-only box instead of typing it. Tab, Escape and
// shortcuts with Ctrl or Alt keep their usual meaning.
void onTypedKey(QLineEdit* box, std::function<void()> action);

} // namespace rilo::ui::settingscontrols
