/*
 * Turns a listing of messages into what an item view can show: a flat list or a tree of threads,
 * narrowed by a filter. setRows() stores the listing and rebuilds through arrange(), which works
 * out the threads, and placeShown(), which picks the top-level rows; a new filter repeats only the
 * second step. Row numbers of the listing tie the per-row lists together, and an index carries its
 * row number as internal id, so parent() and data() need no search. Read marks and expanded
 * threads change rows in place with dataChanged, without a reset.
 */
#include "MessageListModel.h"

#include "session/ListDate.h"
#include "store/SessionCodes.h"
#include "ui/shared/AppIcons.h"

namespace rilo::ui {

// The clock is held by reference and must outlive the model.
MessageListModel::MessageListModel(const store::Clock& clock, QObject* parent)
    : QAbstractItemModel(parent)
    , clock_(clock)
    , unreadIcon_(appIcon(AppIcon::MessageUnread))
    , readIcon_(appIcon(AppIcon::MessageRead))
    , outgoingIcon_(appIcon(AppIcon::MessageOutgoing)) {
    // Only the weight is set, so family and size still come from the view's font.
    boldFont_.setBold(true);
}

void MessageListModel::setRows(QList<session::MessageRow> rows, bool outgoing) {
    beginResetModel();
    rows_ = std::move(rows);
    marks_ = QList<qint8>(rows_.size(), qint8(-1));
    outgoing_ = outgoing;
    now_ = clock_.now();
    rowByKey_.clear();
    rowByKey_.reserve(rows_.size());
    for (int row = 0; row < rows_.size(); ++row)
        rowByKey_.insert(rows_[row].index, row);
    // Threads the user opened stay open when their area is listed again.
    for (auto it = expanded_.begin(); it != expanded_.end();) {
        // A key missing from the new listing is forgotten, so clear(), which lists nothing, also
        // forgets the open threads.
        if (rowByKey_.contains(*it))
            ++it;
        else
            it = expanded_.erase(it);
    }
    arrange();
    endResetModel();
}

void MessageListModel::clear() {
    setRows({}, false);
}

// Leaves threaded_ alone: the rows now shown were arranged by it, and arrange() takes over the new
// choice at the next setRows().
void MessageListModel::setThreading(bool on, session::ThreadOrder order) {
    wantThreads_ = on;
    threadOrder_ = order;
}

void MessageListModel::setFilter(const QString& text) {
    if (text == filterText_)
        return;
    beginResetModel();
    filterText_ = text;
    filter_ = session::QuickFilter(text);
    // The threads don't depend on the filter, so only the top level is placed again, and the
    // user's read marks survive.
    placeShown();
    endResetModel();
}

// Must run inside a model reset, since it changes the places that indexes are made from. In the
// flat list threadOf_ and unreadBelow_ stay empty, so code reading them has to check threaded_
// first.
void MessageListModel::arrange() {
    const int n = int(rows_.size());
    threaded_ = wantThreads_;
    position_.fill(-1, n);
    threadOf_.clear();
    unreadBelow_.clear();
    if (!threaded_) {
        threads_ = {};
        placeShown();
        return;
    }
    // Items go in by row order, so the numbers threads_ gives back are rows of rows_.
    QList<session::ThreadItem> items;
    items.reserve(n);
    for (const session::MessageRow& r : std::as_const(rows_))
        items.append({r.area, r.nbr, r.chainPrev, r.date, r.read});
    threads_ = session::MessageThreads(items, threadOrder_);
    threadOf_.resize(n);
    unreadBelow_.resize(n);
    // A stack instead of recursion, so a long chain of answers can't exhaust the call stack.
    // unreadBelow_ copies the thread counts because setMarkedRead() changes them. The places of
    // the threads' first rows are left to placeShown().
    QList<int> stack;
    for (const int root : threads_.roots()) {
        stack.append(root);
        while (!stack.isEmpty()) {
            const int row = stack.takeLast();
            threadOf_[row] = root;
            unreadBelow_[row] = threads_.threadUnread(row);
            const QList<int>& children = threads_.children(row);
            for (int i = 0; i < children.size(); ++i) {
                position_[children[i]] = i;
                stack.append(children[i]);
            }
        }
    }
    placeShown();
}

void MessageListModel::placeShown() {
    top_.clear();
    // One matching message keeps its whole thread. With threads beginning at rows 0, 3 and 5 and a
    // match only in row 4, which answers row 3, top_ becomes [3], position_[3] is 0, and
    // position_[0] and position_[5] are -1. Rows further down keep their places even when their
    // thread is hidden.
    if (threaded_) {
        const QList<int>& roots = threads_.roots();
        QList<bool> keep(rows_.size(), filter_.isEmpty());
        if (!filter_.isEmpty()) {
            for (int row = 0; row < rows_.size(); ++row) {
                if (!keep[threadOf_[row]] && filter_.matches(rows_[row]))
                    keep[threadOf_[row]] = true;
            }
        }
        for (const int root : roots) {
            position_[root] = keep[root] ? int(top_.size()) : -1;
            if (keep[root])
                top_.append(root);
        }
        return;
    }
    top_.reserve(rows_.size());
    for (int row = 0; row < rows_.size(); ++row) {
        const bool shown = filter_.isEmpty() || filter_.matches(rows_[row]);
        position_[row] = shown ? int(top_.size()) : -1;
        if (shown)
            top_.append(row);
    }
}

// Row -1, which rowOf() and rowAt() return when they find nothing, gives key 0.
qint64 MessageListModel::key(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].index : 0;
}

int MessageListModel::rowOf(qint64 key) const {
    return rowByKey_.value(key, -1);
}

MessageListModel::Icon MessageListModel::icon(int row) const {
    if (outgoing_)
        return Icon::Outgoing;
    // What the user marked wins over the status bits, either of which is enough to show the
    // message as read.
    if (marks_[row] >= 0)
        return marks_[row] ? Icon::Read : Icon::Unread;
    constexpr int readMarks = store::msgstatus::ReadMark | store::msgstatus::ReadMarkSecond;
    return (rows_[row].status & readMarks) ? Icon::Read : Icon::Unread;
}

// Goes by the local read field where icon() goes by the status bits, so an unmarked row may show
// the read icon and still be bold.
bool MessageListModel::isUnread(int row) const {
    return marks_[row] >= 0 ? marks_[row] == 0 : !rows_[row].read;
}

void MessageListModel::setMarkedRead(const QList<int>& rows, bool read) {
    const QList<int> roles{Qt::DisplayRole, Qt::DecorationRole, Qt::FontRole};
    for (const int row : rows) {
        if (row < 0 || row >= rows_.size())
            continue;
        const bool wasUnread = isUnread(row);
        marks_[row] = read ? 1 : 0;
        // The change is -1, 0 or 1. If rows 0, 2 and 4 are a chain of unread answers, their counts
        // are 3, 2 and 1; marking row 4 read makes them 2, 1 and 0.
        const int change = int(isUnread(row)) - int(wasUnread);
        // Every row above it in its thread counts the change, for collapsed threads' boldness.
        for (int above = row; above >= 0; above = parentRow(above)) {
            if (threaded_)
                unreadBelow_[above] += change;
            // Hidden rows are counted but not signalled. The row itself is signalled even without
            // a change, since its icon may still differ.
            const QModelIndex shown = indexOfRow(above);
            if (shown.isValid() && (above == row || change != 0))
                emit dataChanged(shown, shown.siblingAtColumn(Date), roles);
        }
    }
}

// Asks about the row alone; the font in data() also looks below a collapsed row.
bool MessageListModel::isBold(int row) const {
    return unreadBold_ && !outgoing_ && row >= 0 && row < rows_.size() && isUnread(row);
}

const QList<int>& MessageListModel::childRows(int row) const {
    static const QList<int> none;
    return threaded_ ? threads_.children(row) : none;
}

QModelIndex MessageListModel::indexOfRow(int row, int column) const {
    if (row < 0 || row >= rows_.size() || column < 0 || column >= ColumnCount)
        return {};
    // Rows inside a thread are shown as long as their thread is.
    if (position_[row] < 0 || (threaded_ && position_[threadOf_[row]] < 0))
        return {};
    // The index's row is the place among shown siblings, its id the row of the listing: if the
    // filter of a flat list shows row 7 as the third, the index has row 2 and id 7.
    return createIndex(position_[row], column, quintptr(row));
}

int MessageListModel::rowAt(const QModelIndex& index) const {
    return index.isValid() && index.model() == this ? int(index.internalId()) : -1;
}

QList<int> MessageListModel::shownRows() const {
    QList<int> shown;
    shown.reserve(threaded_ ? rows_.size() : top_.size());
    QList<int> stack;
    for (const int top : top_) {
        stack.append(top);
        while (!stack.isEmpty()) {
            const int row = stack.takeLast();
            shown.append(row);
            // Pushed in reverse so the first answer comes off first: with answers 2 and 5, row 2
            // and the rows below it come before row 5.
            const QList<int>& children = childRows(row);
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                stack.append(*it);
        }
    }
    return shown;
}

// The last answer is taken first, so the result is not in shown order.
QList<int> MessageListModel::rowsBelow(int row) const {
    QList<int> below;
    if (row < 0 || row >= rows_.size())
        return below;
    QList<int> stack = childRows(row);
    while (!stack.isEmpty()) {
        const int next = stack.takeLast();
        below.append(next);
        stack.append(childRows(next));
    }
    return below;
}

void MessageListModel::setExpanded(const QModelIndex& index, bool expanded) {
    const int row = rowAt(index);
    // Stops when nothing changes, as when the view expands again a thread already remembered here.
    if (row < 0 || !hasChildRows(row) || isExpanded(row) == expanded)
        return;
    if (expanded)
        expanded_.insert(rows_[row].index);
    else
        expanded_.remove(rows_[row].index);
    emit dataChanged(index.siblingAtColumn(Subject), index.siblingAtColumn(Date),
                     {Qt::DisplayRole, Qt::FontRole});
}

bool MessageListModel::isExpanded(int row) const {
    return expanded_.contains(rows_[row].index);
}

QString MessageListModel::dateText(const QDateTime& date) {
    if (!date.isValid())
        return {};
    static const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    return finnish.toString(date.date(), QStringLiteral("ddd")) + u' ' +
           finnish.toString(date.date(), QLocale::ShortFormat);
}

QModelIndex MessageListModel::index(int row, int column, const QModelIndex& parent) const {
    // Only column 0 of a row has children, and rowCount() must agree with this.
    if (row < 0 || column < 0 || column >= ColumnCount ||
        (parent.isValid() && parent.column() != 0))
        return {};
    const QList<int>& rows = parent.isValid() ? childRows(rowAt(parent)) : top_;
    return row < rows.size() ? createIndex(row, column, quintptr(rows[row])) : QModelIndex();
}

QModelIndex MessageListModel::parent(const QModelIndex& child) const {
    const int row = rowAt(child);
    const int above = row < 0 ? -1 : parentRow(row);
    return above < 0 ? QModelIndex() : createIndex(position_[above], 0, quintptr(above));
}

int MessageListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return int(top_.size());
    return parent.column() == 0 ? int(childRows(rowAt(parent)).size()) : 0;
}

int MessageListModel::columnCount(const QModelIndex& /*parent*/) const {
    return ColumnCount;
}

Qt::ItemFlags MessageListModel::flags(const QModelIndex& index) const {
    const int row = rowAt(index);
    if (row < 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!hasChildRows(row))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
    const int row = rowAt(index);
    if (row < 0 || row >= rows_.size())
        return {};
    const session::MessageRow& r = rows_[row];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Subject:
            // A collapsed thread tells how many messages it holds.
            return isCollapsedThread(row)
                       ? r.subj + QStringLiteral(" (%1)").arg(threads_.threadSize(row))
                       : r.subj;
        case Sender:
            return r.from;
        case Recipient:
            return r.to;
        case Date:
            return session::listDate(r.date, now_);
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == Subject) {
        switch (icon(row)) {
        case Icon::Unread:
            return unreadIcon_;
        case Icon::Read:
            return readIcon_;
        case Icon::Outgoing:
            return outgoingIcon_;
        }
    }
    if (role == Qt::FontRole && unreadBold_ && !outgoing_) {
        // A read message with an unread answer is bold while collapsed and plain once expanded.
        const bool bold = isCollapsedThread(row) ? unreadBelow_[row] > 0 : isUnread(row);
        if (bold)
            return boldFont_;
    }
    if (role == Qt::UserRole)
        return r.index;
    return {};
}

QVariant MessageListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Subject:
        return QStringLiteral("Aihe");
    case Sender:
        return QStringLiteral("Lähettäjä");
    case Recipient:
        return QStringLiteral("Vastaanottaja");
    case Date:
        return QStringLiteral("Päiväys");
    default:
        return {};
    }
}

} // namespace rilo::ui
