#pragma once

#include "session/SearchHit.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>

namespace rilo::ui {

// The search window's result list: one row per message found, in the order found, with the
// columns "Aihe", "Lähettäjä", "Vastaanottaja", "Päiväys" and "Alue" (the area as the folder tree
// names it). The icon shows the message's Read field. Rows are added while the search runs.
class FoundMessagesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Subject, Sender, Recipient, Date, Area, ColumnCount };

    explicit FoundMessagesModel(QObject* parent = nullptr);

    // The names shown for area numbers; an area without one shows its number.
    void setAreaLabels(QHash<int, QString> labels);
    void append(const QList<session::SearchHit>& hits);
    void clear();
    // The message's key (Index) of a row; 0 outside the list.
    qint64 key(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<session::SearchHit> hits_;
    QHash<int, QString> areaLabels_;
    QIcon unreadIcon_;
    QIcon readIcon_;
};

} // namespace rilo::ui
