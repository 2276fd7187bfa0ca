#include "MessageInfo.h"

#include "Database.h"

namespace rilo::store {
namespace {

constexpr const char* kTable = R"(CREATE TABLE IF NOT EXISTS "MessageInfo" (
    "Message" INTEGER PRIMARY KEY,
    "MsgId" TEXT,
    "ReplyId" TEXT,
    "Zone" TEXT
))";

bool hasTable(Database& db) {
    Statement s = db.prepare(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'MessageInfo'");
    return s.next() && s.columnInt(0) > 0;
}

} // namespace

void MessageInfo::save(Database& db, qint64 index, const MessageInfo& info) {
    Writer(db).save(index, info);
}

void MessageInfo::Writer::save(qint64 index, const MessageInfo& info) {
    if (info.isEmpty())
        return;
    if (!insert_) {
        db_.exec(kTable);
        insert_ = db_.prepare(R"(INSERT OR REPLACE INTO "MessageInfo" )"
                              R"(("Message", "MsgId", "ReplyId", "Zone") VALUES (?, ?, ?, ?))");
    }
    insert_->reset();
    insert_->bindAll(index, info.msgId, info.replyId, info.zone).run();
}

std::optional<MessageInfo> MessageInfo::load(Database& db, qint64 index) {
    if (!hasTable(db))
        return std::nullopt;
    Statement s =
        db.prepare(R"(SELECT "MsgId", "ReplyId", "Zone" FROM "MessageInfo" WHERE "Message" = ?)");
    s.bind(1, index);
    if (!s.next())
        return std::nullopt;
    return MessageInfo{s.columnText(0), s.columnText(1), s.columnText(2)};
}

int MessageInfo::linkByIdentifiers(Database& db) {
    if (!hasTable(db))
        return 0;
    db.exec(R"(CREATE INDEX IF NOT EXISTS "MessageInfoMsgId" ON "MessageInfo" ("MsgId"))");
    // Identifiers are compared exactly: they are machine-made and case matters in them.
    Statement s = db.prepare(
        R"(UPDATE "Messages" SET "ChainPrev" = (
               SELECT o."Nbr" FROM "MessageInfo" ri
               JOIN "MessageInfo" oi ON oi."MsgId" = ri."ReplyId"
               JOIN "Messages" o ON o."Index" = oi."Message"
               WHERE ri."Message" = "Messages"."Index" AND o."Area" = "Messages"."Area"
                 AND o."Folder" = 0 AND o."Index" <> "Messages"."Index"
               ORDER BY o."Index" LIMIT 1)
           WHERE "ChainPrev" = 0 AND "Folder" = 0 AND EXISTS (
               SELECT 1 FROM "MessageInfo" ri
               JOIN "MessageInfo" oi ON oi."MsgId" = ri."ReplyId"
               JOIN "Messages" o ON o."Index" = oi."Message"
               WHERE ri."Message" = "Messages"."Index" AND ri."ReplyId" <> ''
                 AND o."Area" = "Messages"."Area" AND o."Folder" = 0
                 AND o."Index" <> "Messages"."Index"))");
    return s.run();
}

} // namespace rilo::store
