#include "ToolbarLayout.h"

#include "store/SettingsCatalog.h"

#include <QAction>
#include <QToolBar>

namespace rilo::ui {
namespace {

const ToolbarButton* findByAction(const QList<ToolbarButton>& all, const QAction* action) {
    for (const ToolbarButton& button : all) {
        if (button.action == action)
            return &button;
    }
    return nullptr;
}

const ToolbarButton* findByKey(const QList<ToolbarButton>& all, const QString& key) {
    for (const ToolbarButton& button : all) {
        if (button.key == key)
            return &button;
    }
    return nullptr;
}

} // namespace

const QString ToolbarLayout::kSeparator = QStringLiteral("|");

QStringList ToolbarLayout::keys(const QToolBar* toolbar, const QList<ToolbarButton>& all) {
    QStringList result;
    const QList<QAction*> actions = toolbar->actions();
    for (const QAction* action : actions) {
        if (action->isSeparator()) {
            result += kSeparator;
        } else if (const ToolbarButton* button = findByAction(all, action)) {
            result += button->key;
        }
    }
    return result;
}

void ToolbarLayout::apply(QToolBar* toolbar, const QList<ToolbarButton>& all,
                          const QStringList& keys) {
    // Separators made by the toolbar belong to it; the command actions belong to the window.
    const QList<QAction*> old = toolbar->actions();
    toolbar->clear();
    for (QAction* action : old) {
        if (action->isSeparator() && action->parent() == toolbar)
            delete action;
    }
    QStringList shown;
    for (const QString& key : keys) {
        if (key == kSeparator) {
            toolbar->addSeparator();
            continue;
        }
        const ToolbarButton* button = findByKey(all, key);
        if (!button || !button->action || shown.contains(key))
            continue;
        toolbar->addAction(button->action);
        shown += key;
    }
}

void ToolbarLayout::restore(QToolBar* toolbar, const QList<ToolbarButton>& all,
                            const store::SettingsStore& settings, const QString& name) {
    // The current arrangement is the default, so an empty saved value means an empty toolbar
    // chosen by the user, not a missing one.
    const QString current = toText(keys(toolbar, all));
    const QString saved = settings.get(store::settings::section::CustomSettings, name, current);
    if (saved != current)
        apply(toolbar, all, fromText(saved));
}

void ToolbarLayout::save(const QToolBar* toolbar, const QList<ToolbarButton>& all,
                         store::SettingsStore& settings, const QString& name) {
    settings.save(store::settings::section::CustomSettings, name, toText(keys(toolbar, all)));
}

QString ToolbarLayout::toText(const QStringList& keys) {
    return keys.join(u';');
}

QStringList ToolbarLayout::fromText(const QString& text) {
    if (text.isEmpty())
        return {};
    QStringList result = text.split(u';');
    for (QString& key : result)
        key = key.trimmed();
    return result;
}

} // namespace rilo::ui
