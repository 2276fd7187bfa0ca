#include "MessageListModel.h"

#include "store/SessionCodes.h"
#include "ui/shared/AppIcons.h"

namespace rilo::ui {

MessageListModel::MessageListModel(QObject* parent)
    : QAbstractTableModel(parent)
    , unreadIcon_(appIcon(AppIcon::MessageUnread))
    , readIcon_(appIcon(AppIcon::MessageRead))
    , outgoingIcon_(appIcon(AppIcon::MessageOutgoing)) {
    boldFont_.setBold(true);
}

void MessageListModel::setRows(QList<session::MessageRow> rows, bool outgoing) {
    beginResetModel();
    rows_ = std::move(rows);
    marks_ = QList<qint8>(rows_.size(), qint8(-1));
    outgoing_ = outgoing;
    endResetModel();
}

void MessageListModel::clear() {
    setRows({}, false);
}

qint64 MessageListModel::key(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].index : 0;
}

int MessageListModel::rowOf(qint64 key) const {
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].index == key)
            return i;
    }
    return -1;
}

MessageListModel::Icon MessageListModel::icon(int row) const {
    if (outgoing_)
        return Icon::Outgoing;
    if (marks_[row] >= 0)
        return marks_[row] ? Icon::Read : Icon::Unread;
    constexpr int readMarks = store::msgstatus::ReadMark | store::msgstatus::ReadMarkSecond;
    return (rows_[row].status & readMarks) ? Icon::Read : Icon::Unread;
}

void MessageListModel::setMarkedRead(const QList<int>& rows, bool read) {
    for (const int row : rows) {
        if (row < 0 || row >= rows_.size())
            continue;
        marks_[row] = read ? 1 : 0;
        emit dataChanged(index(row, Subject), index(row, Date), {Qt::DecorationRole, Qt::FontRole});
    }
}

bool MessageListModel::isBold(int row) const {
    if (!unreadBold_ || outgoing_ || row < 0 || row >= rows_.size())
        return false;
    if (marks_[row] >= 0)
        return marks_[row] == 0;
    return !rows_[row].read;
}

QString MessageListModel::dateText(const QDateTime& date) {
    if (!date.isValid())
        return {};
    static const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    return finnish.toString(date.date(), QStringLiteral("ddd")) + u' ' +
           finnish.toString(date.date(), QLocale::ShortFormat);
}

int MessageListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int MessageListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MessageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const session::MessageRow& r = rows_[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Subject:
            return r.subj;
        case Sender:
            return r.from;
        case Recipient:
            return r.to;
        case Date:
            return dateText(r.date);
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == Subject) {
        switch (icon(index.row())) {
        case Icon::Unread:
            return unreadIcon_;
        case Icon::Read:
            return readIcon_;
        case Icon::Outgoing:
            return outgoingIcon_;
        }
    }
    if (role == Qt::FontRole && isBold(index.row()))
        return boldFont_;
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
