#pragma once

#include <QList>
#include <QTreeView>

namespace rilo::store {
class Clock;
}

namespace rilo::ui {

class MessageListModel;

// The main window's message list: a report view over its own MessageListModel, rows selected
// whole, sorted by the header's arrow; flat, or threads that open and close. A reading pane
// goes beside it in the main window's splitter and follows its current row.
//
// "Rows" here are positions in the model's listing (MessageListModel::row), whether the list
// shows them flat or inside threads.
class MessageListView : public QTreeView {
    Q_OBJECT

public:
    // The clock tells the date column which messages are today's and this week's.
    explicit MessageListView(const store::Clock& clock, QWidget* parent = nullptr);

    MessageListModel* listModel() const { return model_; }

    // The selected rows in listing order, and their message keys. A closed thread's row stands
    // for every message in it, as in mail programs: commands on it work on the whole thread.
    QList<int> selectedRows() const;
    QList<qint64> selectedKeys() const;
    // The key of the current row; 0 when there is none.
    qint64 currentKey() const;
    // The keys in the order the list shows them: threads depth first, the messages of closed
    // threads included; rows the quick filter hides left out.
    QList<qint64> keysInShownOrder() const;
    // Whether a row the list shows (as keysInShownOrder) is unread, the message except aside.
    bool anyUnreadShown(qint64 except) const;
    // Makes the message's row current and selected, opening its thread and scrolling to it;
    // false when the list does not show it.
    bool selectKey(qint64 key);
    // Shows the arrow on column (−1: none, as for number order).
    void showSortIndicator(int column, bool ascending);
    // Fits the sender, recipient and date columns to what they show; the subject takes the rest.
    void fitColumns();

    // Shows only the rows whose sender, recipient or subject holds text, keeping the current
    // message current when it stays.
    void setFilter(const QString& text);
    // Whether there is a thread after (step 1) or before (step -1) the current row's thread,
    // with threads shown; and going there.
    bool hasThread(int step) const;
    bool goToThread(int step);

signals:
    // The rows, the current row or the threads shown changed.
    void shownChanged();

private:
    // The top-level row the current row belongs to.
    QModelIndex currentThread() const;
    void showArrangement();

    MessageListModel* model_ = nullptr;
};

} // namespace rilo::ui
