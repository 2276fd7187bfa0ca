#pragma once

#include "AppIcons.h"

#include <QString>

namespace rilo::ui {

// The freedesktop.org name of an icon ("mail-mark-unread"): it says what the command does.
QString appIconName(AppIcon icon);

// Looks icons up in the Adwaita theme where the desktop's own theme lacks them (a window manager
// without a desktop sets none), so the toolbar shows pictures of what its buttons do rather
// than Qt's generic ones.
void installIconFallback();

} // namespace rilo::ui
