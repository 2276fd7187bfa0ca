#pragma once

#include "store/ContactsDatabase.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>

namespace rilo::ui {

// The rows of the contacts window's entry list: one row per contacts entry, with the columns
// "Nimi", "Sähköpostiosoite", "URL-osoite" and "Tiedot" as stored, and a person or mailing list
// icon. Each row carries the entry's key.
class ContactListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Name, Email, Url, Data, ColumnCount };

    explicit ContactListModel(QObject* parent = nullptr);

    void setEntries(QList<store::ContactRecord> entries);
    const store::ContactRecord& entry(int row) const { return entries_.at(row); }
    qint64 key(int row) const { return entries_.at(row).index; }

    // The icon of a person (type 0) or a mailing list.
    static QIcon iconOf(int type);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<store::ContactRecord> entries_;
};

} // namespace rilo::ui
