#include "SessionDatabase.h"

#include "BackgroundFlush.h"
#include "SchemaCheck.h"

#include <QFile>

#include <unistd.h>

namespace rilo::store {
namespace {

constexpr const char* kSchema = R"(
CREATE TABLE "Messages" (
    "Index" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Folder" INTEGER,
    "Read" INTEGER,
    "Status" INTEGER,
    "Data" INTEGER,
    "Area" INTEGER,
    "Nbr" INTEGER,
    "ChainPrev" INTEGER,
    "ChainNext" INTEGER,
    "Subj" TEXT,
    "From" TEXT,
    "To" TEXT,
    "Date" TEXT,
    "Body" TEXT
);
CREATE TABLE "Areas" (
    "Name" TEXT,
    "Nbr" INTEGER,
    "Status" INTEGER
);
CREATE TABLE "Session" (
    "Created" TEXT,
    "Modified" TEXT,
    "LastRead" INTEGER,
    "Format" INTEGER,
    "BBSid" TEXT,
    "BBSName" TEXT,
    "Sysop" TEXT,
    "Phone" TEXT,
    "City" TEXT,
    "User" TEXT,
    "Password" TEXT,
    "MsgNbr" INTEGER,
    "Chains" INTEGER,
    "SelectArea" INTEGER,
    "PCBoard" INTEGER,
    "Charset" INTEGER,
    "Archiver" INTEGER
);
)";

// The tables as they are read: the three of every session, and those that later work adds.
const QList<TableShape> kTables{
    {"Messages",
     {{"Index", "INTEGER"},
      {"Folder", "INTEGER"},
      {"Read", "INTEGER"},
      {"Status", "INTEGER"},
      {"Data", "INTEGER"},
      {"Area", "INTEGER"},
      {"Nbr", "INTEGER"},
      {"ChainPrev", "INTEGER"},
      {"ChainNext", "INTEGER"},
      {"Subj", "TEXT"},
      {"From", "TEXT"},
      {"To", "TEXT"},
      {"Date", "TEXT"},
      {"Body", "TEXT"}},
     true,
     "Index"},
    {"Areas", {{"Name", "TEXT"}, {"Nbr", "INTEGER"}, {"Status", "INTEGER"}}},
    {"Session",
     {{"Created", "TEXT"},
      {"Modified", "TEXT"},
      {"LastRead", "INTEGER"},
      {"Format", "INTEGER"},
      {"BBSid", "TEXT"},
      {"BBSName", "TEXT"},
      {"Sysop", "TEXT"},
      {"Phone", "TEXT"},
      {"City", "TEXT"},
      {"User", "TEXT"},
      {"Password", "TEXT"},
      {"MsgNbr", "INTEGER"},
      {"Chains", "INTEGER"},
      {"SelectArea", "INTEGER"},
      {"PCBoard", "INTEGER"},
      {"Charset", "INTEGER"},
      {"Archiver", "INTEGER"}}},
    {"PacketTexts",
     {{"Id", "INTEGER"}, {"FileName", "TEXT"}, {"Title", "TEXT"}, {"Body", "TEXT"}},
     false,
     "Id"},
    {"MessageInfo",
     {{"Message", "INTEGER"}, {"MsgId", "TEXT"}, {"ReplyId", "TEXT"}, {"Zone", "TEXT"}},
     false,
     "Message"},
};

constexpr const char* kInsertMessage =
    R"(INSERT INTO "Messages" ("Folder", "Read", "Status", "Data", "Area", "Nbr", "ChainPrev", )"
    R"("ChainNext", "Subj", "From", "To", "Date", "Body") )"
    R"(VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";

constexpr const char* kMessageColumns =
    R"("Index", "Folder", "Read", "Status", "Data", "Area", "Nbr", "ChainPrev", "ChainNext", )"
    R"("Subj", "From", "To", "Date", "Body")";

constexpr const char* kSessionColumns =
    R"("Created", "Modified", "LastRead", "Format", "BBSid", "BBSName", "Sysop", "Phone", )"
    R"("City", "User", "Password", "MsgNbr", "Chains", "SelectArea", "PCBoard", "Charset", )"
    R"("Archiver")";

void bindMessageFields(Statement& s, const MessageRecord& m) {
    s.bindAll(m.folder, m.read, m.status, m.data, m.area, m.nbr, m.chainPrev, m.chainNext, m.subj,
              m.from, m.to, m.date, m.body);
}

AreaRecord readArea(const Statement& s) {
    return AreaRecord{s.columnInt64(0), s.columnText(1), s.columnInt(2), s.columnInt(3)};
}

} // namespace

void SessionDatabase::create(const QString& path) {
    Database db(path, Database::Mode::CreateNew);
    try {
        // Larger pages than the 4 KiB default: a large import writes and links a quarter as
        // many pages (about a tenth faster), and the file is smaller because fewer texts
        // overflow.
        db.exec("PRAGMA page_size = 16384");
        db.exec("BEGIN");
        db.exec(kSchema);
        db.exec("COMMIT");
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

SessionDatabase::SessionDatabase(const QString& path)
    : db_(path, Database::Mode::OpenExisting) {
    // A session may come from anyone: its shape is checked before anything is read from it.
    checkSchema(db_, kTables, QStringLiteral("tiedosto ei ole kelvollinen istunto"));
    // Counting and searching read every row of a large session: mapped, its pages are read
    // in place instead of being copied one by one, several times faster.
    db_.exec("PRAGMA mmap_size = 1073741824");
}

SessionDatabase::~SessionDatabase() = default;

void SessionDatabase::beginBulkLoad() {
    db_.exec("PRAGMA journal_mode = MEMORY");
    db_.exec("PRAGMA synchronous = OFF");
}

void SessionDatabase::startWriteback() {
    // Only a head start for the disk; flushToDisk() still waits for everything.
    if (!flush_)
        flush_ = std::make_unique<BackgroundFlush>(db_.path());
    flush_->request();
}

void SessionDatabase::flushToDisk() {
    flush_.reset();
    db_.exec("PRAGMA journal_mode = DELETE");
    db_.exec("PRAGMA synchronous = FULL");
    QFile file(db_.path());
    if (file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) != 0)
        throw DatabaseError(db_.path(), QStringLiteral("levylle kirjoitus epäonnistui"));
}

Statement& SessionDatabase::cached(std::unique_ptr<Statement>& slot, const char* sql) {
    if (!slot)
        slot = std::make_unique<Statement>(db_.prepare(sql));
    else
        slot->reset();
    return *slot;
}

bool SessionDatabase::hasSession() {
    Statement s = db_.prepare(R"(SELECT count(*) FROM "Session")");
    return s.next() && s.columnInt(0) > 0;
}

SessionRecord SessionDatabase::session() {
    Statement s = db_.prepare(
        QStringLiteral("SELECT %1 FROM \"Session\" LIMIT 1").arg(QLatin1String(kSessionColumns)));
    SessionRecord r;
    if (!s.next())
        return r;
    r.created = s.columnDate(0);
    r.modified = s.columnDate(1);
    r.lastRead = s.columnInt(2);
    r.format = s.columnInt(3);
    r.bbsId = s.columnText(4);
    r.bbsName = s.columnText(5);
    r.sysop = s.columnText(6);
    r.phone = s.columnText(7);
    r.city = s.columnText(8);
    r.user = s.columnText(9);
    r.password = s.columnText(10);
    r.msgNbr = s.columnInt(11);
    r.chains = s.columnInt(12);
    r.selectArea = s.columnInt(13);
    r.pcboard = s.columnBool(14);
    r.charset = s.columnInt(15);
    r.archiver = s.columnInt(16);
    return r;
}

void SessionDatabase::saveSession(const SessionRecord& r) {
    const bool exists = hasSession();
    Statement s = db_.prepare(
        exists ? QStringLiteral(
                     R"(UPDATE "Session" SET "Created" = ?, "Modified" = ?, "LastRead" = ?, )"
                     R"("Format" = ?, "BBSid" = ?, "BBSName" = ?, "Sysop" = ?, "Phone" = ?, )"
                     R"("City" = ?, "User" = ?, "Password" = ?, "MsgNbr" = ?, "Chains" = ?, )"
                     R"("SelectArea" = ?, "PCBoard" = ?, "Charset" = ?, "Archiver" = ?)")
               : QStringLiteral(R"(INSERT INTO "Session" (%1) VALUES )"
                                R"((?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))")
                     .arg(QLatin1String(kSessionColumns)));
    s.bindAll(r.created, r.modified, r.lastRead, r.format, r.bbsId, r.bbsName, r.sysop, r.phone,
              r.city, r.user, r.password, r.msgNbr, r.chains, r.selectArea, r.pcboard, r.charset,
              r.archiver);
    s.run();
}

QList<AreaRecord> SessionDatabase::areas() {
    Statement s =
        db_.prepare(R"(SELECT rowid, "Name", "Nbr", "Status" FROM "Areas" ORDER BY rowid)");
    QList<AreaRecord> result;
    while (s.next())
        result.append(readArea(s));
    return result;
}

qint64 SessionDatabase::addArea(const AreaRecord& area) {
    Statement s = db_.prepare(R"(INSERT INTO "Areas" ("Name", "Nbr", "Status") VALUES (?, ?, ?))");
    s.bindAll(area.name, area.nbr, area.status).run();
    return db_.lastInsertRowId();
}

void SessionDatabase::updateArea(const AreaRecord& area) {
    Statement s =
        db_.prepare(R"(UPDATE "Areas" SET "Name" = ?, "Nbr" = ?, "Status" = ? WHERE rowid = ?)");
    s.bindAll(area.name, area.nbr, area.status, area.rowId).run();
}

std::optional<AreaRecord> SessionDatabase::findAreaByName(const QString& name) {
    Statement s = db_.prepare(R"(SELECT rowid, "Name", "Nbr", "Status" FROM "Areas" )"
                              R"(WHERE "Name" = ? COLLATE FINNISH ORDER BY rowid LIMIT 1)");
    s.bindAll(name);
    if (!s.next())
        return std::nullopt;
    return readArea(s);
}

std::optional<AreaRecord> SessionDatabase::findAreaByNbr(int nbr) {
    Statement s = db_.prepare(R"(SELECT rowid, "Name", "Nbr", "Status" FROM "Areas" )"
                              R"(WHERE "Nbr" = ? ORDER BY rowid LIMIT 1)");
    s.bindAll(nbr);
    if (!s.next())
        return std::nullopt;
    return readArea(s);
}

qint64 SessionDatabase::addMessage(const MessageRecord& message) {
    Statement& s = cached(insertMessage_, kInsertMessage);
    bindMessageFields(s, message);
    s.run();
    return db_.lastInsertRowId();
}

EncodedMessage EncodedMessage::encode(const MessageRecord& message, QByteArray body) {
    EncodedMessage e;
    e.folder = message.folder;
    e.read = message.read;
    e.status = message.status;
    e.data = message.data;
    e.area = message.area;
    e.nbr = message.nbr;
    e.chainPrev = message.chainPrev;
    e.chainNext = message.chainNext;
    e.subj = message.subj.toUtf8();
    e.from = message.from.toUtf8();
    e.to = message.to.toUtf8();
    if (message.date.isValid())
        e.date = toDatabaseDate(message.date).toUtf8();
    e.body = std::move(body);
    return e;
}

qint64 SessionDatabase::addMessage(const EncodedMessage& m) {
    Statement& s = cached(insertMessage_, kInsertMessage);
    s.bindAll(m.folder, m.read, m.status, m.data, m.area, m.nbr, m.chainPrev, m.chainNext);
    s.bindUtf8(9, m.subj).bindUtf8(10, m.from).bindUtf8(11, m.to);
    if (m.date)
        s.bindUtf8(12, *m.date);
    else
        s.bindNull(12);
    s.bindUtf8(13, m.body);
    s.run();
    return db_.lastInsertRowId();
}

std::optional<MessageRecord> SessionDatabase::message(qint64 index) {
    Statement& s = cached(selectMessage_,
                          R"(SELECT "Index", "Folder", "Read", "Status", "Data", "Area", "Nbr", )"
                          R"("ChainPrev", "ChainNext", "Subj", "From", "To", "Date", "Body" )"
                          R"(FROM "Messages" WHERE "Index" = ?)");
    s.bind(1, index);
    if (!s.next())
        return std::nullopt;
    MessageRecord m = readMessage(s);
    s.reset();
    return m;
}

bool SessionDatabase::updateMessage(const MessageRecord& message) {
    Statement& s = cached(
        updateMessage_,
        R"(UPDATE "Messages" SET "Folder" = ?, "Read" = ?, "Status" = ?, "Data" = ?, "Area" = ?, )"
        R"("Nbr" = ?, "ChainPrev" = ?, "ChainNext" = ?, "Subj" = ?, "From" = ?, "To" = ?, )"
        R"("Date" = ?, "Body" = ? WHERE "Index" = ?)");
    bindMessageFields(s, message);
    s.bind(14, message.index);
    return s.run() > 0;
}

bool SessionDatabase::removeMessage(qint64 index) {
    Statement s = db_.prepare(R"(DELETE FROM "Messages" WHERE "Index" = ?)");
    s.bind(1, index);
    return s.run() > 0;
}

int SessionDatabase::messageCount() {
    Statement s = db_.prepare(R"(SELECT count(*) FROM "Messages")");
    return s.next() ? s.columnInt(0) : 0;
}

void SessionDatabase::correctChainNumbers() {
    db_.exec(R"(UPDATE "Messages" SET "ChainPrev" = 65536 + "ChainPrev" WHERE "ChainPrev" < 0)");
}

const char* SessionDatabase::messageColumns() {
    return kMessageColumns;
}

MessageRecord SessionDatabase::readMessage(const Statement& s) {
    MessageRecord m;
    m.index = s.columnInt64(0);
    m.folder = s.columnInt(1);
    m.read = s.columnBool(2);
    m.status = s.columnInt(3);
    m.data = s.columnInt(4);
    m.area = s.columnInt(5);
    m.nbr = s.columnInt(6);
    m.chainPrev = s.columnInt(7);
    m.chainNext = s.columnInt(8);
    m.subj = s.columnText(9);
    m.from = s.columnText(10);
    m.to = s.columnText(11);
    m.date = s.columnDate(12);
    m.body = s.columnText(13);
    return m;
}

} // namespace rilo::store
