#include "ui/shared/WindowPlacement.h"

#include <QAction>
#include <QMainWindow>
#include <QStatusBar>

#include <algorithm>

namespace rilo::ui {

namespace settings = store::settings;
using settings::Placement;

int toPixels(int twips, const QWidget* widget) {
    return twips * widget->logicalDpiX() / 1440;
}

int toTwips(int pixels, const QWidget* widget) {
    return pixels * 1440 / std::max(1, widget->logicalDpiX());
}

void restorePlacement(QMainWindow& window, settings::Window kind,
                      const store::SettingsStore& settings, QWidget* toolbar,
                      QAction* toolbarToggle, QAction* statusbarToggle) {
    const auto value = [&](Placement key) {
        return settings.getInt(settings::placement(kind, key));
    };
    window.setGeometry(QRect(
        toPixels(value(Placement::Left), &window), toPixels(value(Placement::Top), &window),
        toPixels(value(Placement::Width), &window), toPixels(value(Placement::Height), &window)));
    const int state = value(Placement::WindowState);
    if (state == 2)
        window.setWindowState(Qt::WindowMaximized);
    else if (state == 1)
        window.setWindowState(Qt::WindowMinimized);

    const bool showToolbar = settings.getFlag(settings::placement(kind, Placement::ToolbarVisible));
    const bool showStatusbar =
        settings.getFlag(settings::placement(kind, Placement::StatusbarVisible));
    toolbarToggle->setChecked(showToolbar);
    toolbar->setVisible(showToolbar);
    statusbarToggle->setChecked(showStatusbar);
    window.statusBar()->setVisible(showStatusbar);
}

void savePlacement(const QMainWindow& window, settings::Window kind,
                   store::SettingsStore& settings) {
    if (window.windowState() & Qt::WindowMinimized)
        return;
    if (window.windowState() & Qt::WindowMaximized) {
        settings.save(settings::placement(kind, Placement::WindowState), 2);
        return;
    }
    const QRect g = window.geometry();
    settings.save(settings::placement(kind, Placement::Left), toTwips(g.x(), &window));
    settings.save(settings::placement(kind, Placement::Top), toTwips(g.y(), &window));
    settings.save(settings::placement(kind, Placement::Width), toTwips(g.width(), &window));
    settings.save(settings::placement(kind, Placement::Height), toTwips(g.height(), &window));
    settings.save(settings::placement(kind, Placement::WindowState), 0);
}

void setBarVisible(QWidget* bar, QAction* toggle, store::SettingsStore& settings,
                   const store::Setting& key, bool visible) {
    toggle->setChecked(visible);
    bar->setVisible(visible);
    settings.saveTrueFalse(key, visible);
}

} // namespace rilo::ui
