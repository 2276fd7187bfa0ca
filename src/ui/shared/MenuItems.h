#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <QStyle>

class QAction;
class QMainWindow;
class QMenu;

namespace rilo::ui {

// Menu items carry their control names as object names, so tests and the toolbar find them.
QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption,
                     const QKeySequence& shortcut = {}, bool enabled = true);
QMenu* addMenu(QMainWindow* window, const char* name, const QString& caption);

// An icon from the desktop's theme, or one of Qt's own where the theme has none.
QIcon themeIcon(const char* themeName, QStyle::StandardPixmap fallback);

} // namespace rilo::ui
