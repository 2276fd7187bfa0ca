#pragma once

#include <QString>

#include <optional>

namespace rilo::store {

class Database;

// The packet file a session was read from, kept in a table of its own, "PacketSource", so that
// the session can be read again from it (in another character set). Sessions written before it,
// and empty sessions, have none.
struct PacketSource {
    // The packet's full path when it was opened.
    QString path;
    qint64 size = 0;
    // Its last change, in milliseconds since the epoch (UTC).
    qint64 modified = 0;

    bool operator==(const PacketSource&) const = default;

    // The file at path as it is now; none when it cannot be read.
    static std::optional<PacketSource> of(const QString& path);

    static void save(Database& db, const PacketSource& source);
    static std::optional<PacketSource> load(Database& db);

    // The path of the session's packet when the file is still there, unchanged; otherwise none.
    static std::optional<QString> atHand(Database& db);
};

} // namespace rilo::store
