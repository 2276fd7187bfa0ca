#pragma once

#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <optional>

namespace rilo::store {
class SessionDatabase;
}

namespace rilo::session {

// Where reading on stops: a message, and the area whose list shows it (-1 for the shown list
// when that is no area's, as the personal messages' list).
struct ReadingStop {
    int area = -1;
    qint64 key = 0;

    bool operator==(const ReadingStop&) const = default;
};

// The order in which reading on with the keyboard walks the unread messages (received messages
// not read here): from the shown message on through the shown list, then through the areas of
// the folder tree in its order, each area's messages in the order its list shows them, and at
// last round to the shown list's start. Backward is the same walk turned around. Knows no
// widgets: the caller gives each list's order.
class ReadingOrder {
public:
    // An area's message keys in the order its list shows them.
    using KeysOf = std::function<QList<qint64>(int area)>;

    // areas: the area numbers in the folder tree's order. keysOf is asked only for an area that
    // has unread messages, and only when the walk reaches it. Reads the unread marks once.
    ReadingOrder(store::SessionDatabase& db, QList<int> areas, KeysOf keysOf);

    // The next (previous) unread message after (before) from in shown, the list of area; from 0
    // or not in shown starts at the list's top (bottom). None when no unread message is left
    // besides from.
    std::optional<ReadingStop> next(int area, const QList<qint64>& shown, qint64 from);
    std::optional<ReadingStop> previous(int area, const QList<qint64>& shown, qint64 from);

    // Whether next and previous find a stop: an unread message in shown other than from, or
    // one in another area of the tree. Asks keysOf nothing.
    bool anyLeft(int area, const QList<qint64>& shown, qint64 from) const;

private:
    std::optional<ReadingStop> walk(int area, const QList<qint64>& shown, qint64 from,
                                    bool forward);
    // The first unread key of keys from index start stepping by step, stopping before end.
    std::optional<qint64> firstUnread(const QList<qint64>& keys, qsizetype start, qsizetype end,
                                      int step, qint64 skip) const;

    QList<int> areas_;
    KeysOf keysOf_;
    QSet<qint64> unread_;
    QHash<int, int> unreadByArea_;
};

} // namespace rilo::session
