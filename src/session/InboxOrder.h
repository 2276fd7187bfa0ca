#pragma once

#include "MessageRow.h"
#include "SortOrder.h"

#include "store/Database.h"

#include <QList>

#include <optional>

namespace rilo::session {

// Reads the whole inbox in one pass and puts it in the order ORDER BY "Area" ASC, <order>,
// "Index" ASC gives, sorting in memory: the Finnish comparison costs far less there than in
// the database engine's sorter, which converts both texts on every comparison.
class InboxOrder {
public:
    struct Result {
        QList<qint64> keys;         // every inbox message, in order
        QList<MessageRow> areaRows; // the messages of the one area asked for, in order
    };

    // area: the number of the area whose rows are wanted; none reads keys only.
    static Result read(store::Database& db, const SortOrder& order, std::optional<int> area);
};

} // namespace rilo::session
