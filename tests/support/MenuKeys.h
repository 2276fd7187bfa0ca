#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace rilo::test {

// The access key of a caption ("&Tiedosto" -> 'T', "T&yökalut" -> 'Y'); null when it has none.
inline QChar accessKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

namespace detail {

inline void checkKeys(const QString& where, const QList<QAction*>& actions, QStringList& clashes) {
    QHash<QChar, QString> taken;
    for (QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QChar key = accessKey(action->text());
        if (!key.isNull()) {
            if (taken.contains(key))
                clashes.append(QStringLiteral("%1: \"%2\" ja \"%3\"")
                                   .arg(where, taken.value(key), action->text()));
            taken.insert(key, action->text());
        }
        if (QMenu* sub = action->menu())
            checkKeys(where + QStringLiteral(" > ") + action->text(), sub->actions(), clashes);
    }
}

} // namespace detail

// Walks the window's menu bar and every menu in it: within each, no two visible items share an
// access key. Returns the clashes found, each naming both items.
inline QStringList accessKeyClashes(const QMainWindow& window) {
    QStringList clashes;
    detail::checkKeys(window.objectName(), window.menuBar()->actions(), clashes);
    return clashes;
}

} // namespace rilo::test
