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

void MessageListView::showSortIndicator(int column, bool ascending) {
    header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

} // namespace rilo::ui
