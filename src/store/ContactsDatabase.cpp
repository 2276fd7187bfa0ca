#include "ContactsDatabase.h"

#include "FinnishText.h"
#include "SchemaCheck.h"

#include <QFileInfo>

namespace rilo::store {
namespace {

constexpr const char* kSchema = R"(
CREATE TABLE "Contacts" (
    "Index" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Type" INTEGER,
    "BBS" TEXT,
    "Name" TEXT,
    "Email" TEXT,
    "URL" TEXT,
    "Data" TEXT,
    "Members" TEXT
);
)";

const QList<TableShape> kTables{{"Contacts",
                                 {{"Index", "INTEGER"},
                                  {"Type", "INTEGER"},
                                  {"BBS", "TEXT"},
                                  {"Name", "TEXT"},
                                  {"Email", "TEXT"},
                                  {"URL", "TEXT"},
                                  {"Data", "TEXT"},
                                  {"Members", "TEXT"}},
                                 true,
                                 "Index"}};

constexpr const char* kSelect =
    R"(SELECT "Index", "Type", "BBS", "Name", "Email", "URL", "Data", "Members" FROM "Contacts")";

ContactRecord readContact(const Statement& s) {
    ContactRecord r;
    r.index = s.columnInt64(0);
    r.type = s.columnInt(1);
    r.bbs = s.columnText(2);
    r.name = s.columnText(3);
    r.email = s.columnText(4);
    r.url = s.columnText(5);
    r.data = s.columnText(6);
    r.members = s.columnText(7);
    return r;
}

// Substring test with the same letter-case rules as the database's text comparisons.
bool containsFolded(const QString& text, const QString& part) {
    if (part.isEmpty())
        return true;
    for (qsizetype i = 0; i + part.size() <= text.size(); ++i) {
        if (compareFinnish(QStringView(text).mid(i, part.size()), part) == 0)
            return true;
    }
    return false;
}

// A person's Members, and the BBS of a person with no mail system, are left unset (NULL).
void bindUnset(Statement& s, const ContactRecord& r) {
    if (r.bbs.isNull())
        s.bindNull(2);
    if (r.members.isNull())
        s.bindNull(7);
}

} // namespace

ContactsDatabase::ContactsDatabase(const QString& path)
    : db_(path,
          QFileInfo::exists(path) ? Database::Mode::OpenExisting : Database::Mode::CreateNew) {
    Statement check = db_.prepare("SELECT count(*) FROM sqlite_master");
    // A file created here, or left empty by a start that ended before the table was made.
    if (!check.next() || check.columnInt(0) == 0)
        db_.exec(kSchema);
    // A file of another shape, or one that would run something of its own, is refused here, at
    // start-up, and left as it is.
    checkSchema(db_, kTables, QStringLiteral("tiedosto ei ole kelvollinen osoitteisto"));
}

std::optional<ContactRecord> ContactsDatabase::findPerson(const QString& name,
                                                          const QString& bbsName) {
    Statement s =
        db_.prepare(QStringLiteral("%1 WHERE \"Name\" = ? COLLATE FINNISH ORDER BY \"Index\"")
                        .arg(QLatin1String(kSelect)));
    s.bindAll(name);
    while (s.next()) {
        ContactRecord r = readContact(s);
        if (containsFolded(r.bbs, bbsName))
            return r;
    }
    return std::nullopt;
}

qint64 ContactsDatabase::addPersonFromMessage(const QString& name, const QString& bbsName) {
    ContactRecord r;
    r.type = ContactRecord::Person;
    r.bbs = bbsName;
    r.name = name;
    r.email = QStringLiteral(" ");
    r.url = QStringLiteral(" ");
    r.data = QStringLiteral("Uusi osoite");
    return addContact(r);
}

QList<ContactRecord> ContactsDatabase::contacts() {
    Statement s = db_.prepare(QStringLiteral("%1 ORDER BY \"Index\"").arg(QLatin1String(kSelect)));
    QList<ContactRecord> result;
    while (s.next())
        result.append(readContact(s));
    return result;
}

QList<ContactRecord> ContactsDatabase::listed(const QString& bbsName) {
    // The pattern narrows the rows in the engine; "*" and "?" in a name would match more than
    // the name itself, so every row is checked again as a plain substring.
    Statement s = db_.prepare(
        QStringLiteral("%1 WHERE \"Type\" = 1 OR \"BBS\" LIKE '*' || ? || '*' ORDER BY \"Index\"")
            .arg(QLatin1String(kSelect)));
    s.bindAll(bbsName);
    QList<ContactRecord> result;
    while (s.next()) {
        ContactRecord r = readContact(s);
        if (r.type == ContactRecord::MailingList || containsFolded(r.bbs, bbsName))
            result.append(std::move(r));
    }
    return result;
}

std::optional<ContactRecord> ContactsDatabase::contact(qint64 index) {
    Statement s = db_.prepare(QStringLiteral("%1 WHERE \"Index\" = ?").arg(QLatin1String(kSelect)));
    s.bind(1, index);
    if (!s.next())
        return std::nullopt;
    return readContact(s);
}

qint64 ContactsDatabase::addContact(const ContactRecord& r) {
    Statement s = db_.prepare(R"(INSERT INTO "Contacts" ("Type", "BBS", "Name", "Email", "URL", )"
                              R"("Data", "Members") VALUES (?, ?, ?, ?, ?, ?, ?))");
    s.bindAll(r.type, r.bbs, r.name, r.email, r.url, r.data, r.members);
    bindUnset(s, r);
    s.run();
    return db_.lastInsertRowId();
}

bool ContactsDatabase::updateContact(const ContactRecord& r) {
    Statement s =
        db_.prepare(R"(UPDATE "Contacts" SET "Type" = ?, "BBS" = ?, "Name" = ?, )"
                    R"("Email" = ?, "URL" = ?, "Data" = ?, "Members" = ? WHERE "Index" = ?)");
    s.bindAll(r.type, r.bbs, r.name, r.email, r.url, r.data, r.members, r.index);
    bindUnset(s, r);
    return s.run() > 0;
}

bool ContactsDatabase::removeContact(qint64 index) {
    Statement s = db_.prepare(R"(DELETE FROM "Contacts" WHERE "Index" = ?)");
    s.bind(1, index);
    return s.run() > 0;
}

} // namespace rilo::store
