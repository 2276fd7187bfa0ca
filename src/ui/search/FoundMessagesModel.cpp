#include "FoundMessagesModel.h"

#include "ui/main/MessageListModel.h"
#include "ui/shared/AppIcons.h"

namespace rilo::ui {

FoundMessagesModel::FoundMessagesModel(QObject* parent)
    : QAbstractTableModel(parent)
    , unreadIcon_(appIcon(AppIcon::MessageUnread))
    , readIcon_(appIcon(AppIcon::MessageRead)) {}

void FoundMessagesModel::setAreaLabels(QHash<int, QString> labels) {
    areaLabels_ = std::move(labels);
    if (!hits_.isEmpty())
        emit dataChanged(index(0, Area), index(int(hits_.size()) - 1, Area));
}

void FoundMessagesModel::append(const QList<session::SearchHit>& hits) {
    if (hits.isEmpty())
        return;
    const int first = int(hits_.size());
    beginInsertRows({}, first, first + int(hits.size()) - 1);
    hits_.append(hits);
    endInsertRows();
}

void FoundMessagesModel::clear() {
    beginResetModel();
    hits_.clear();
    endResetModel();
}

qint64 FoundMessagesModel::key(int row) const {
    return row >= 0 && row < hits_.size() ? hits_[row].row.index : 0;
}

int FoundMessagesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(hits_.size());
}

int FoundMessagesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FoundMessagesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= hits_.size())
        return {};
    const session::MessageRow& r = hits_[index.row()].row;
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Subject:
            return r.subj;
        case Sender:
            return r.from;
        case Recipient:
            return r.to;
        case Date:
            return MessageListModel::dateText(r.date);
        case Area: {
            const int area = hits_[index.row()].area;
            return areaLabels_.value(area, QString::number(area));
        }
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == Subject)
        return r.read ? readIcon_ : unreadIcon_;
    if (role == Qt::UserRole)
        return r.index;
    return {};
}

QVariant FoundMessagesModel::headerData(int section, Qt::Orientation orientation, int role) const {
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
    case Area:
        return QStringLiteral("Alue");
    default:
        return {};
    }
}

} // namespace rilo::ui
