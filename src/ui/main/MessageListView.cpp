/*
 * Shows the message model as a list or a tree and answers questions about it in message keys. Keys
 * outlive a model reset, which indexes don't, so the current message and the open threads are
 * found again by key. Expanding or collapsing in the view is recorded in the model, and after a
 * reset showArrangement() expands those threads again. shownChanged goes out on a reset, on
 * expanding or collapsing, and when the current row changes.
 */
#include "MessageListView.h"

#include "MessageListModel.h"

#include <QHeaderView>

#include <algorithm>

namespace rilo::ui {

namespace {

// Rows measured when fitting a column: enough to meet the long names of a list.
constexpr int kFitSampleRows = 200;

} // namespace

MessageListView::MessageListView(const store::Clock& clock, QWidget* parent)
    : QTreeView(parent) {
    setObjectName(QStringLiteral("lvMessages"));
    model_ = new MessageListModel(clock, this);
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
    header()->setResizeContentsPrecision(kFitSampleRows);

    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        model_->setExpanded(index, true);
        emit shownChanged();
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        model_->setExpanded(index, false);
        emit shownChanged();
    });
    // Connected after setModel(), so the view's own reset, which forgets what was expanded, runs
    // before showArrangement() expands the threads again.
    connect(model_, &QAbstractItemModel::modelReset, this, &MessageListView::showArrangement);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MessageListView::shownChanged);
}

void MessageListView::showArrangement() {
    const bool threaded = model_->isThreaded();
    setRootIsDecorated(threaded);
    setItemsExpandable(threaded);
    // The threads the user had open stay open when the list is read again.
    for (const qint64 key : model_->expandedKeys()) {
        // A thread hidden by the filter has no index here; its key stays in the model and reopens
        // it once the filter lets it through.
        const QModelIndex index = model_->indexOfRow(model_->rowOf(key));
        if (index.isValid())
            expand(index);
    }
    emit shownChanged();
}

QList<int> MessageListView::selectedRows() const {
    QList<int> rows;
    // A collapsed row stands for the rows below it too, and one of those may itself be selected:
    // row 0 collapsed over 1 and 2, with 1 selected as well, yields 1 twice, and sorting and
    // unique() leave 0, 1, 2. The result is in listing order, not shown order.
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.append(model_->rowAt(index));
        if (model_->isThreaded() && !isExpanded(index))
            rows.append(model_->rowsBelow(model_->rowAt(index)));
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QList<qint64> MessageListView::selectedKeys() const {
    QList<qint64> keys;
    for (const int row : selectedRows())
        keys.append(model_->key(row));
    return keys;
}

qint64 MessageListView::currentKey() const {
    return model_->key(model_->rowAt(currentIndex()));
}

QList<qint64> MessageListView::keysInShownOrder() const {
    const QList<int> rows = model_->shownRows();
    QList<qint64> keys;
    keys.reserve(rows.size());
    for (const int row : rows)
        keys.append(model_->key(row));
    return keys;
}

// Rows inside collapsed threads count, as shownRows() lists them; the message with key except
// doesn't.
bool MessageListView::anyUnreadShown(qint64 except) const {
    const QList<int> rows = model_->shownRows();
    return std::any_of(rows.cbegin(), rows.cend(), [&](int row) {
        const session::MessageRow& message = model_->row(row);
        return !message.read && message.index != except;
    });
}

bool MessageListView::selectKey(qint64 key) {
    const QModelIndex index = model_->indexOfRow(model_->rowOf(key));
    if (!index.isValid())
        return false;
    // The rows above must be open before the row can be scrolled to; expanding them also records
    // them as open in the model.
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        expand(above);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
    return true;
}

// Moves only the arrow: sorting isn't enabled on the view, so the rows keep the model's order.
void MessageListView::showSortIndicator(int column, bool ascending) {
    header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void MessageListView::fitColumns() {
    // The header measures at most its precision's number of rows, those in view first, so a
    // big area costs no more than a small one.
    // No fitted column takes more than a quarter of the list, so the subject, which gets
    // what is left, stays readable beside long names.
    const int widest = std::max(viewport()->width() / 4, 80);
    for (const int column :
         {MessageListModel::Sender, MessageListModel::Recipient, MessageListModel::Date}) {
        resizeColumnToContents(column);
        // In a list 800 pixels wide the limit is 200, so the three columns take at most 600; in
        // one 240 wide a quarter would be 60, and 80 holds instead.
        if (columnWidth(column) > widest)
            setColumnWidth(column, widest);
    }
}

void MessageListView::setFilter(const QString& text) {
    // Read before filtering, because the reset clears the current index. If the filter hides that
    // message, the first shown row becomes current; with no rows shown there is no current row.
    const qint64 current = currentKey();
    model_->setFilter(text);
    if (!selectKey(current) && model_->rowCount() > 0)
        setCurrentIndex(model_->index(0, 0));
}

QModelIndex MessageListView::currentThread() const {
    QModelIndex top = currentIndex();
    while (top.parent().isValid())
        top = top.parent();
    return top;
}

bool MessageListView::hasThread(int step) const {
    if (!model_->isThreaded())
        return false;
    const QModelIndex top = currentThread();
    // With no current row only a step forward is possible, and goToThread() then takes the first
    // thread. With five threads shown the last is at 4, so a step of 1 from it targets 5 and is
    // refused.
    if (!top.isValid())
        return step > 0 && model_->rowCount() > 0;
    const int target = top.row() + step;
    return target >= 0 && target < model_->rowCount();
}

bool MessageListView::goToThread(int step) {
    if (!hasThread(step))
        return false;
    const QModelIndex top = currentThread();
    const QModelIndex target = model_->index(top.isValid() ? top.row() + step : 0, 0);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    scrollTo(target);
    return true;
}

} // namespace rilo::ui
