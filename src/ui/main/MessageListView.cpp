#include "MessageListView.h"

#include "MessageListModel.h"

#include <QHeaderView>

#include <algorithm>

namespace rilo::ui {

MessageListView::MessageListView(QWidget* parent)
    : QTreeView(parent) {
    setObjectName(QStringLiteral("lvMessages"));
    model_ = new MessageListModel(this);
    setModel(model_);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(MessageListModel::Subject, QHeaderView::Stretch);
}

QList<int> MessageListView::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<qint64> MessageListView::selectedKeys() const {
    QList<qint64> keys;
    for (const int row : selectedRows())
        keys.append(model_->key(row));
    return keys;
}

qint64 MessageListView::currentKey() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? model_->key(current.row()) : 0;
}

QList<qint64> MessageListView::keysInShownOrder() const {
    QList<qint64> keys;
    const int count = model_->rowCount();
    keys.reserve(count);
    for (int row = 0; row < count; ++row)
        keys.append(model_->key(row));
    return keys;
}

bool MessageListView::selectKey(qint64 key) {
    const int row = model_->rowOf(key);
    if (row < 0)
        return false;
    const QModelIndex index = model_->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
    return true;
}

void MessageListView::showSortIndicator(int column, bool ascending) {
    header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

} // namespace rilo::ui
