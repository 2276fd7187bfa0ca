#include "ui/shared/WindowPlacement.h"

#include <QAction>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QtMath>

#include <algorithm>
#include <array>

namespace rilo::ui {

namespace settings = store::settings;
using settings::Placement;

int toPixels(int twips, const QWidget* widget) {
    return twips * widget->logicalDpiX() / 1440;
}

int toTwips(int pixels, const QWidget* widget) {
    return pixels * 1440 / std::max(1, widget->logicalDpiX());
}

QRect availableScreenArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize mainWindowFirstSize(const QRect& available) {
    return available.size() * 3 / 4;
}

QSize messageWindowFirstSize(const QRect& available, const QPlainTextEdit& body) {
    constexpr int kColumns = 80;
    const QStyle* style = body.style();
    // The text, the document's margins, the scroll bar that is always shown and the window's
    // own borders around the body.
    const int textWidth = body.fontMetrics().averageCharWidth() * kColumns +
                          2 * qCeil(body.document()->documentMargin()) + 2 * body.frameWidth() +
                          style->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          2 * style->pixelMetric(QStyle::PM_LayoutLeftMargin);
    return {std::min(textWidth, available.width()), available.height() * 3 / 5};
}

namespace {

bool isStored(const store::SettingsStore& settings, const store::Setting& key) {
    return !settings.get(key.section, key.key, QString()).isEmpty();
}

} // namespace

void restorePlacement(QMainWindow& window, settings::Window kind,
                      const store::SettingsStore& settings, QWidget* toolbar,
                      QAction* toolbarToggle, QAction* statusbarToggle, QSize firstSize) {
    const auto value = [&](Placement key) {
        return settings.getInt(settings::placement(kind, key));
    };
    const bool placed = std::ranges::any_of(
        std::array{Placement::Left, Placement::Top, Placement::Width, Placement::Height},
        [&](Placement key) { return isStored(settings, settings::placement(kind, key)); });
    int state = value(Placement::WindowState);
    if (placed || !firstSize.isValid()) {
        window.setGeometry(QRect(toPixels(value(Placement::Left), &window),
                                 toPixels(value(Placement::Top), &window),
                                 toPixels(value(Placement::Width), &window),
                                 toPixels(value(Placement::Height), &window)));
    } else {
        QRect first(QPoint(), firstSize);
        first.moveCenter(availableScreenArea(window).center());
        window.setGeometry(first);
        if (!isStored(settings, settings::placement(kind, Placement::WindowState)))
            state = 0;
    }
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
