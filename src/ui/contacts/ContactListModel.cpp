#include "ui/contacts/ContactListModel.h"

#include "ui/shared/MenuItems.h"

#include <utility>

namespace rilo::ui {

ContactListModel::ContactListModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void ContactListModel::setEntries(QList<store::ContactRecord> entries) {
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

QIcon ContactListModel::iconOf(int type) {
    static const QIcon person = themeIcon("avatar-default", QStyle::SP_FileIcon);
    static const QIcon list = themeIcon("system-users", QStyle::SP_DirIcon);
    return type == store::ContactRecord::MailingList ? list : person;
}

int ContactListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

int ContactListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const store::ContactRecord& entry = entries_.at(index.row());
    if (role == Qt::DecorationRole && index.column() == Name)
        return iconOf(entry.type);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Name:
        return entry.name;
    case Email:
        return entry.email;
    case Url:
        return entry.url;
    case Data:
        return entry.data;
    default:
        return {};
    }
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Name:
        return QStringLiteral("Nimi");
    case Email:
        return QStringLiteral("Sähköpostiosoite");
    case Url:
        return QStringLiteral("URL-osoite");
    case Data:
        return QStringLiteral("Tiedot");
    default:
        return {};
    }
}

} // namespace rilo::ui
