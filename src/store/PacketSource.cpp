#include "PacketSource.h"

#include "Database.h"

#include <QDateTime>
#include <QFileInfo>

namespace rilo::store {
namespace {

bool hasTable(Database& db) {
    Statement s = db.prepare(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'PacketSource'");
    return s.next() && s.columnInt(0) > 0;
}

} // namespace

std::optional<PacketSource> PacketSource::of(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return std::nullopt;
    return PacketSource{file.absoluteFilePath(), file.size(),
                        file.lastModified().toMSecsSinceEpoch()};
}

void PacketSource::save(Database& db, const PacketSource& source) {
    db.exec(R"(CREATE TABLE IF NOT EXISTS "PacketSource" (
        "Path" TEXT,
        "Size" INTEGER,
        "Modified" INTEGER
    ))");
    db.exec(R"(DELETE FROM "PacketSource")");
    db.prepare(R"(INSERT INTO "PacketSource" ("Path", "Size", "Modified") VALUES (?, ?, ?))")
        .bindAll(source.path, source.size, source.modified)
        .run();
}

std::optional<PacketSource> PacketSource::load(Database& db) {
    if (!hasTable(db))
        return std::nullopt;
    Statement s = db.prepare(R"(SELECT "Path", "Size", "Modified" FROM "PacketSource")");
    if (!s.next())
        return std::nullopt;
    return PacketSource{s.columnText(0), s.columnInt64(1), s.columnInt64(2)};
}

std::optional<QString> PacketSource::atHand(Database& db) {
    const std::optional<PacketSource> stored = load(db);
    if (!stored || stored->path.isEmpty())
        return std::nullopt;
    const std::optional<PacketSource> now = of(stored->path);
    if (!now || *now != *stored)
        return std::nullopt;
    return stored->path;
}

} // namespace rilo::store
