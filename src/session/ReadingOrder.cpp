#include "ReadingOrder.h"

#include "store/Database.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"

namespace rilo::session {

ReadingOrder::ReadingOrder(store::SessionDatabase& db, QList<int> areas, KeysOf keysOf)
    : areas_(std::move(areas))
    , keysOf_(std::move(keysOf)) {
    store::Statement s = db.database().prepare(
        R"(SELECT "Index", "Area" FROM "Messages" WHERE "Folder" = ? AND COALESCE("Read", 0) = 0)");
    s.bindAll(store::folder::Incoming);
    while (s.next()) {
        unread_.insert(s.columnInt64(0));
        ++unreadByArea_[s.columnInt(1)];
    }
}

std::optional<ReadingStop> ReadingOrder::next(int area, const QList<qint64>& shown, qint64 from) {
    return walk(area, shown, from, true);
}

std::optional<ReadingStop> ReadingOrder::previous(int area, const QList<qint64>& shown,
                                                  qint64 from) {
    return walk(area, shown, from, false);
}

bool ReadingOrder::anyLeft(int area, const QList<qint64>& shown, qint64 from) const {
    for (const qint64 key : shown) {
        if (key != from && unread_.contains(key))
            return true;
    }
    for (const int other : areas_) {
        if (other != area && unreadByArea_.value(other) > 0)
            return true;
    }
    return false;
}

std::optional<qint64> ReadingOrder::firstUnread(const QList<qint64>& keys, qsizetype start,
                                                qsizetype end, int step, qint64 skip) const {
    for (qsizetype i = start; i != end; i += step) {
        if (keys.at(i) != skip && unread_.contains(keys.at(i)))
            return keys.at(i);
    }
    return std::nullopt;
}

std::optional<ReadingStop> ReadingOrder::walk(int area, const QList<qint64>& shown, qint64 from,
                                              bool forward) {
    const int step = forward ? 1 : -1;
    const qsizetype size = shown.size();
    const qsizetype found = from ? shown.indexOf(from) : -1;
    // Without a shown message the whole list lies ahead.
    const qsizetype at = found >= 0 ? found : (forward ? -1 : size);

    // The rest of the shown list.
    if (const auto key = firstUnread(shown, at + step, forward ? size : -1, step, from))
        return ReadingStop{area, *key};

    // The other areas, round the tree from the shown one.
    const qsizetype count = areas_.size();
    const qsizetype here = areas_.indexOf(area);
    for (qsizetype k = 1; k <= count; ++k) {
        // An area outside the tree starts the round at the tree's first (last) area.
        const qsizetype index =
            here < 0 ? (forward ? k - 1 : count - k) : ((here + step * k) % count + count) % count;
        const int other = areas_.at(index);
        if (other == area || unreadByArea_.value(other) == 0)
            continue;
        const QList<qint64> keys = keysOf_(other);
        if (const auto key = forward ? firstUnread(keys, 0, keys.size(), 1, from)
                                     : firstUnread(keys, keys.size() - 1, -1, -1, from))
            return ReadingStop{other, *key};
    }

    // Round to the shown list's other end, up to the shown message.
    if (found >= 0) {
        if (const auto key = firstUnread(shown, forward ? 0 : size - 1, found, step, from))
            return ReadingStop{area, *key};
    }
    return std::nullopt;
}

} // namespace rilo::session
