#pragma once

#include "Database.h"

#include <QString>

#include <optional>

namespace rilo::store {

// What a received message carries beside its fields: its own identifier, the identifier of the
// message it answers and the writer's time zone ("+02:00"). Kept in a table of its own,
// "MessageInfo", keyed by the message's Index; the table is made when first written, so older
// session files hold none and still open.
struct MessageInfo {
    QString msgId;
    QString replyId;
    QString zone;

    bool isEmpty() const { return msgId.isEmpty() && replyId.isEmpty() && zone.isEmpty(); }
    bool operator==(const MessageInfo&) const = default;

    // Stores the values of the message with key index, replacing earlier ones. An empty info
    // stores nothing.
    static void save(Database& db, qint64 index, const MessageInfo& info);

    // Stores the values of many messages, as an import does: the table is made once, with the
    // first values stored, and one prepared statement serves every message.
    class Writer {
    public:
        explicit Writer(Database& db)
            : db_(db) {}
        void save(qint64 index, const MessageInfo& info);

    private:
        Database& db_;
        std::optional<Statement> insert_;
    };
    // The stored values; none when the message has none or the file has no such table.
    static std::optional<MessageInfo> load(Database& db, qint64 index);

    // Where a received message names no answered message (ChainPrev 0) but the identifier it
    // answers belongs to a message of the same area, links it to that message. Returns the
    // number of messages linked.
    static int linkByIdentifiers(Database& db);
};

} // namespace rilo::store
