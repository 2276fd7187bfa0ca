#include "PacketText.h"

#include "Database.h"

namespace rilo::store {
namespace {

bool hasTable(Database& db) {
    Statement s = db.prepare(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'PacketTexts'");
    return s.next() && s.columnInt(0) > 0;
}

} // namespace

void PacketText::replaceAll(Database& db, const QList<PacketText>& texts) {
    if (texts.isEmpty() && !hasTable(db))
        return;
    db.exec(R"(CREATE TABLE IF NOT EXISTS "PacketTexts" (
        "Id" INTEGER PRIMARY KEY,
        "FileName" TEXT,
        "Title" TEXT,
        "Body" TEXT
    ))");
    db.exec(R"(DELETE FROM "PacketTexts")");
    Statement s =
        db.prepare(R"(INSERT INTO "PacketTexts" ("FileName", "Title", "Body") VALUES (?, ?, ?))");
    for (const PacketText& text : texts) {
        s.bindAll(text.fileName, text.title, text.body).run();
        s.reset();
    }
}

QList<PacketText> PacketText::titles(Database& db) {
    QList<PacketText> result;
    if (!hasTable(db))
        return result;
    Statement s =
        db.prepare(R"(SELECT "Id", "FileName", "Title" FROM "PacketTexts" ORDER BY "Id")");
    while (s.next())
        result.append(PacketText{s.columnInt64(0), s.columnText(1), s.columnText(2), {}});
    return result;
}

int PacketText::count(Database& db) {
    if (!hasTable(db))
        return 0;
    Statement s = db.prepare(R"(SELECT count(*) FROM "PacketTexts")");
    return s.next() ? s.columnInt(0) : 0;
}

std::optional<PacketText> PacketText::load(Database& db, qint64 id) {
    if (!hasTable(db))
        return std::nullopt;
    Statement s =
        db.prepare(R"(SELECT "Id", "FileName", "Title", "Body" FROM "PacketTexts" WHERE "Id" = ?)");
    s.bind(1, id);
    if (!s.next())
        return std::nullopt;
    return PacketText{s.columnInt64(0), s.columnText(1), s.columnText(2), s.columnText(3)};
}

} // namespace rilo::store
