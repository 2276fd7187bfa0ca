#pragma once

#include <QIcon>

namespace rilo::ui {

// Small pictures drawn by the program for commands whose icon the desktop's theme may lack and
// that Qt's own standard icons do not show: scissors for cut, a clipboard for paste.
enum class DrawnIcon { Cut, Paste };

QIcon drawnIcon(DrawnIcon icon);

// The theme's icon of that name, or the drawn picture.
QIcon themeOrDrawn(const char* themeName, DrawnIcon fallback);

} // namespace rilo::ui
