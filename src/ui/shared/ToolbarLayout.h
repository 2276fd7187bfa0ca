#pragma once

#include "ToolbarButton.h"

#include <QList>
#include <QStringList>

class QToolBar;

namespace rilo::store {
class SettingsStore;
}

namespace rilo::ui {

// A toolbar's arrangement as a list of button keys, with "|" for a separator, and its saved form
// in the settings store: section "Custom Settings", the toolbar's name as key ("MainToolbar"),
// the keys joined by ";" ("new;open;save;|;reply").
class ToolbarLayout {
public:
    static const QString kSeparator;

    // The keys of the buttons the toolbar shows now, in order. Actions that are not among the
    // buttons are left out.
    static QStringList keys(const QToolBar* toolbar, const QList<ToolbarButton>& all);

    // Rebuilds the toolbar to show exactly these buttons in this order. Unknown keys (a button
    // of an older version) and repeats are skipped.
    static void apply(QToolBar* toolbar, const QList<ToolbarButton>& all, const QStringList& keys);

    // Restores the saved arrangement; without one the toolbar keeps the arrangement it has.
    static void restore(QToolBar* toolbar, const QList<ToolbarButton>& all,
                        const store::SettingsStore& settings, const QString& name);
    static void save(const QToolBar* toolbar, const QList<ToolbarButton>& all,
                     store::SettingsStore& settings, const QString& name);

    static QString toText(const QStringList& keys);
    static QStringList fromText(const QString& text);
};

} // namespace rilo::ui
