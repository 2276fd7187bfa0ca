#pragma once

#include "session/MessageRow.h"
#include "session/MessageThreads.h"
#include "session/QuickFilter.h"
#include "store/Clock.h"

#include <QAbstractItemModel>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QLocale>
#include <QSet>

namespace rilo::ui {

// The rows of the main window's message list, with the columns "Aihe", "Lähettäjä",
// "Vastaanottaja" and "Päiväys". The icon shows the packet's read mark, an outgoing mark for the
// outbox, or what the user last marked. Dates are shown as mail programs show them, against the
// clock's time when the rows were set.
//
// Rows are named by their position in the listing given to setRows ("row" below), whether
// shown or not. The model shows them flat, or as threads: every answer under the message it
// answers, a collapsed thread's first row telling how many messages it holds and bold while
// any of them is unread. A quick filter keeps the rows whose sender, recipient or subject holds
// its text; in threads a whole thread stays when any of its messages matches.
class MessageListModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Column { Subject, Sender, Recipient, Date, ColumnCount };
    enum class Icon { Unread, Read, Outgoing };

    explicit MessageListModel(const store::Clock& clock, QObject* parent = nullptr);

    // Replaces every row; outgoing rows (the outbox) all carry the outgoing icon. The filter
    // and the threading chosen stay.
    void setRows(QList<session::MessageRow> rows, bool outgoing);
    void clear();
    // Threads or the flat list, from the next setRows.
    void setThreading(bool on, session::ThreadOrder order);
    bool isThreaded() const { return threaded_; }
    // Shows only the rows the text matches; an empty text shows every row.
    void setFilter(const QString& text);
    QString filterText() const { return filterText_; }

    // Every row of the listing, shown or not.
    int count() const { return int(rows_.size()); }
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
    // The row itself is not yet read (and the list shows unread rows bold).
    bool isBold(int row) const;

    // Where a row is shown: invalid when the filter hides it.
    QModelIndex indexOfRow(int row, int column = 0) const;
    // The row an index shows; -1 for an invalid index.
    int rowAt(const QModelIndex& index) const;
    // The shown rows in the order the list shows them, threads depth first with the rows of
    // collapsed threads included.
    QList<int> shownRows() const;
    // The rows inside the part of a thread that row begins, row itself left out.
    QList<int> rowsBelow(int row) const;

    // The list's expanded threads, kept by message key over listings.
    void setExpanded(const QModelIndex& index, bool expanded);
    bool isExpanded(int row) const;
    QList<qint64> expandedKeys() const { return expanded_.values(); }

    // "ti 15.12.2026": abbreviated weekday and the short date, in Finnish whatever the system
    // locale.
    static QString dateText(const QDateTime& date);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Builds what is shown from rows_, the threading and the filter.
    void arrange();
    void placeShown();
    bool isUnread(int row) const;
    int parentRow(int row) const { return threaded_ ? threads_.parent(row) : -1; }
    const QList<int>& childRows(int row) const;
    bool hasChildRows(int row) const { return threaded_ && !threads_.children(row).isEmpty(); }
    // A thread (or part of one) shown as one row.
    bool isCollapsedThread(int row) const { return hasChildRows(row) && !isExpanded(row); }

    const store::Clock& clock_;
    QDateTime now_;
    QList<session::MessageRow> rows_;
    QHash<qint64, int> rowByKey_;
    // Per row: -1 the packet's read mark decides, 0 marked unread, 1 marked read.
    QList<qint8> marks_;
    bool outgoing_ = false;
    bool unreadBold_ = false;

    bool wantThreads_ = false;
    session::ThreadOrder threadOrder_ = session::ThreadOrder::FirstMessage;
    bool threaded_ = false;
    session::MessageThreads threads_;
    QList<int> threadOf_;    // per row: the first row of its thread
    QList<int> unreadBelow_; // per row: unread rows in its part of the thread, itself included
    QSet<qint64> expanded_;

    QString filterText_;
    session::QuickFilter filter_;
    QList<int> top_;      // the shown top-level rows, in order
    QList<int> position_; // per row: its place among its parent's rows, -1 when hidden

    QFont boldFont_;
    QIcon unreadIcon_;
    QIcon readIcon_;
    QIcon outgoingIcon_;
};

} // namespace rilo::ui
