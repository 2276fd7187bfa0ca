#pragma once

#include <QDateTime>
#include <QList>

namespace rilo::session {

// What threading needs of one row of a message list.
struct ThreadItem {
    int area = 0;
    int nbr = 0;
    // The number of the message this one answers in the same area; 0 for none.
    int chainPrev = 0;
    QDateTime date;
    bool read = true;
};

// How threads are ordered among themselves: by the list position of their first message, or
// of their newest one.
enum class ThreadOrder { FirstMessage, NewestMessage };

// The rows of a list arranged as threads: every answer under the message it answers (same area,
// its number equal to the answer's chainPrev). Rows are named by their position in the list
// they were built from; children keep the list's order. An answer whose message is not in the
// list, that answers itself or that closes a loop of answers starts a thread of its own.
class MessageThreads {
public:
    MessageThreads() = default;
    MessageThreads(const QList<ThreadItem>& items, ThreadOrder order);

    // The first message of every thread, threads in order.
    const QList<int>& roots() const { return roots_; }
    // -1 for a thread's first message.
    int parent(int row) const { return parent_.at(row); }
    const QList<int>& children(int row) const { return children_.at(row); }
    // Messages in the thread that row begins, itself included, and how many are unread;
    // meaningful for roots.
    int threadSize(int root) const { return size_.at(root); }
    int threadUnread(int root) const { return unread_.at(root); }
    int count() const { return int(parent_.size()); }

private:
    QList<int> parent_;
    QList<QList<int>> children_;
    QList<int> roots_;
    QList<int> size_;
    QList<int> unread_;
};

} // namespace rilo::session
