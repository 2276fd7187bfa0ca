/*
 * Finds the next or previous unread message across areas by running session::ReadingOrder over
 * what the tree and the list show. walk supplies the areas in tree order and a callback that lists
 * another area to get its keys, so it can change the tree's current node as it goes. anyLeft
 * answers from read marks and counts alone and moves nothing.
 */
#include "TreeReadingOrder.h"

#include "FolderTree.h"
#include "MessageListView.h"
#include "session/OpenSession.h"
#include "session/ReadingOrder.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace rilo::ui {

using session::NodeKind;

TreeReadingOrder::TreeReadingOrder(QTreeWidget* tree, MessageListView* list,
                                   std::function<void(QTreeWidgetItem*)> listNode)
    : tree_(tree)
    , list_(list)
    , listNode_(std::move(listNode)) {}

QList<int> TreeReadingOrder::areas() const {
    QList<int> numbers;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if (nodeKind(*it) != NodeKind::Area)
            continue;
        if (const std::optional<int> area = nodeArea(*it))
            numbers.append(*area);
    }
    return numbers;
}

// -1 stands for no area, so with the personal list shown anyLeft below leaves no area out.
int TreeReadingOrder::listedArea() const {
    const QTreeWidgetItem* node = tree_->currentItem();
    if (!node || nodeKind(node) != NodeKind::Area)
        return -1;
    return nodeArea(node).value_or(-1);
}

QTreeWidgetItem* TreeReadingOrder::areaNode(int nbr) const {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if (nodeKind(*it) == NodeKind::Area && nodeArea(*it) == nbr)
            return *it;
    }
    return nullptr;
}

bool TreeReadingOrder::anyLeft() const {
    // Only an area's and the personal list hold received messages, which are what is read on.
    const QTreeWidgetItem* listed = tree_->currentItem();
    const NodeKind kind = listed ? nodeKind(listed) : NodeKind::Root;
    if ((kind == NodeKind::Area || kind == NodeKind::Personal) &&
        list_->anyUnreadShown(list_->currentKey()))
        return true;
    // The listed area is left out here, since its own list has answered already.
    const int area = listedArea();
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if (nodeKind(*it) == NodeKind::Area && nodeArea(*it) != area && nodeUnread(*it) > 0)
            return true;
    }
    return false;
}

std::optional<qint64> TreeReadingOrder::walk(session::OpenSession& session, bool forward) {
    // Kept so that a walk finding nothing can bring this list back.
    QTreeWidgetItem* origin = tree_->currentItem();
    const int area = listedArea();
    // Another area's order is the one its list shows, so the walk lists it.
    session::ReadingOrder order(session.database(), areas(), [this](int other) {
        if (QTreeWidgetItem* node = areaNode(other))
            listNode_(node);
        return list_->keysInShownOrder();
    });
    // The starting list and message are read before order runs, as its callback fills the list
    // with other areas' messages.
    const QList<qint64> shown = list_->keysInShownOrder();
    const qint64 from = list_->currentKey();
    const std::optional<session::ReadingStop> stop =
        forward ? order.next(area, shown, from) : order.previous(area, shown, from);
    // The walk may have listed areas past the stop; the stop's own list comes back.
    QTreeWidgetItem* target = stop && stop->area != area ? areaNode(stop->area) : origin;
    // Starting in area 3 with the stop in 7, area 7 is listed unless the walk left it on view; a
    // stop in 3 goes back to origin.
    if (target && tree_->currentItem() != target)
        listNode_(target);
    if (!stop)
        return std::nullopt;
    return stop->key;
}

} // namespace rilo::ui
