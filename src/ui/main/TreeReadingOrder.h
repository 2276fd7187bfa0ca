#pragma once

#include <QList>

#include <functional>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace rilo::session {
class OpenSession;
}

namespace rilo::ui {

class MessageListView;

// Reading on over the main window's folder tree and message list: walks session::ReadingOrder
// with the tree's areas and the lists as the list view shows them. Listing a node is the main
// window's (listNode); the walk lists the areas it looks into and ends with the list of the
// message it found (or the list it started from) shown.
class TreeReadingOrder {
public:
    TreeReadingOrder(QTreeWidget* tree, MessageListView* list,
                     std::function<void(QTreeWidgetItem*)> listNode);

    // The next (previous) unread message from the list's current one; the list then shows it,
    // not yet selected. None when no unread message is left. Throws store::DatabaseError.
    std::optional<qint64> walk(session::OpenSession& session, bool forward);
    // Whether walk finds a message, without listing anything or reading the session: from the
    // read marks of the shown list and the tree's unread counts, so that it can follow every
    // move in a list of any length.
    bool anyLeft() const;

    // The numbers of the tree's areas in its order; the area of the listed node (-1: none).
    QList<int> areas() const;
    int listedArea() const;

private:
    QTreeWidgetItem* areaNode(int nbr) const;

    QTreeWidget* tree_;
    MessageListView* list_;
    std::function<void(QTreeWidgetItem*)> listNode_;
};

} // namespace rilo::ui
