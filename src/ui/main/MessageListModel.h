#pragma once

#include "session/MessageRow.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QLocale>

namespace rilo::ui {

// The rows of the main window's message list: one row per message key, with the columns
// "Aihe", "Lähettäjä", "Vastaanottaja" and "Päiväys". The icon shows the packet's read mark, an
// outgoing mark for the outbox, or what the user last marked.
class MessageListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Subject, Sender, Recipient, Date, ColumnCount };
    enum class Icon { Unread, Read, Outgoing };

    explicit MessageListModel(QObject* parent = nullptr);

    // Replaces every row; outgoing rows (the outbox) all carry the outgoing icon.
    void setRows(QList<session::MessageRow> rows, bool outgoing);
    void clear();

    qint64 key(int row) const;
    int rowOf(qint64 key) const;
    const session::MessageRow& row(int row) const { return rows_.at(row); }
    Icon icon(int row) const;
    // Shows the read (or unread) icon on the given rows until the next listing; in lists of
    // received mail the row's boldness follows too.
    void setMarkedRead(const QList<int>& rows, bool read);
    // Received mail: rows not yet read here (the local Read field) are bold. Applies from the
    // next setRows.
    void setUnreadBold(bool on) { unreadBold_ = on; }
    // The row is shown bold as not yet read.
    bool isBold(int row) const;

    // "ti 15.12.2026": abbreviated weekday and the short date, in Finnish whatever the system
    // locale.
    static QString dateText(const QDateTime& date);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<session::MessageRow> rows_;
    // Per row: -1 the packet's read mark decides, 0 marked unread, 1 marked read.
    QList<qint8> marks_;
    bool outgoing_ = false;
    bool unreadBold_ = false;
    QFont boldFont_;
    QIcon unreadIcon_;
    QIcon readIcon_;
    QIcon outgoingIcon_;
};

} // namespace rilo::ui
