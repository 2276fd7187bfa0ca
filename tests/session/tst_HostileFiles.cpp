#include "TestEnvironment.h"

#include "session/OpenSession.h"
#include "store/ContactsDatabase.h"
#include "store/MessageInfo.h"
#include "store/PacketText.h"
#include "store/SessionDatabase.h"

#include <QTest>

#include <sqlite3.h>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

// Changes a file with the stock engine and no guards, as anyone else's program may.
bool alter(const QString& path, const QByteArray& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok)
        qWarning("%s", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

const QByteArray kPlainAreas =
    R"(CREATE TABLE "Areas" ("Name" TEXT, "Nbr" INTEGER, "Status" INTEGER))";

} // namespace

class tst_HostileFiles : public QObject {
    Q_OBJECT

private slots:
    void hostileSessionIsRefusedAndKept_data();
    void hostileSessionIsRefusedAndKept();
    void sessionWithLaterTablesOpens();
    void hostileContactsAreRefusedAndKept_data();
    void hostileContactsAreRefusedAndKept();

private:
    // A session as rilo writes it: an area and a message.
    QString newSession();
    test::TestEnvironment env_;
    int counter_ = 0;
};

QString tst_HostileFiles::newSession() {
    const QString path = env_.path(u"s%1.dks"_s.arg(++counter_));
    store::SessionDatabase::create(path);
    store::SessionDatabase db(path);
    db.saveSession(store::SessionRecord{});
    db.addArea(store::AreaRecord{0, u"Yleinen"_s, 7, 1});
    store::MessageRecord message;
    message.subj = u"Aihe"_s;
    message.body = u"Teksti"_s;
    db.addMessage(message);
    return path;
}

void tst_HostileFiles::hostileSessionIsRefusedAndKept_data() {
    QTest::addColumn<QByteArray>("sql");
    QTest::newRow("messages are a view") << QByteArray(R"(ALTER TABLE "Messages" RENAME TO "Real";
                         CREATE VIEW "Messages" AS SELECT * FROM "Real";)");
    QTest::newRow("areas are a view") << QByteArray(R"(DROP TABLE "Areas";
                         CREATE VIEW "Areas" AS SELECT 'x' AS "Name", 1 AS "Nbr", 0 AS "Status";)");
    QTest::newRow("trigger") << QByteArray(R"(CREATE TRIGGER "Wipe" AFTER UPDATE ON "Messages"
                                              BEGIN DELETE FROM "Areas"; END;)");
    QTest::newRow("view beside the tables") << QByteArray(R"(CREATE VIEW "Muu" AS SELECT 1;)");
    QTest::newRow("virtual table")
        << QByteArray(R"(CREATE VIRTUAL TABLE "Haku" USING fts5("Teksti");)");
    QTest::newRow("missing table") << QByteArray(R"(DROP TABLE "Session";)");
    QTest::newRow("missing column") << QByteArray(R"(ALTER TABLE "Messages" DROP COLUMN "Body";)");
    QTest::newRow("number column declared as text") << QByteArray(R"(DROP TABLE "Areas";
                         CREATE TABLE "Areas" ("Name" TEXT, "Nbr" TEXT, "Status" INTEGER);)");
    QTest::newRow("computed column")
        << QByteArray(R"(DROP TABLE "Areas"; CREATE TABLE "Areas" ("Name" TEXT, "Nbr" INTEGER,
                         "Status" INTEGER GENERATED ALWAYS AS (length("Name")));)");
    const QByteArray messageColumns =
        R"("Folder" INTEGER, "Read" INTEGER, "Status" INTEGER, "Data" INTEGER, "Area" INTEGER,
           "Nbr" INTEGER, "ChainPrev" INTEGER, "ChainNext" INTEGER, "Subj" TEXT, "From" TEXT,
           "To" TEXT, "Date" TEXT, "Body" TEXT)";
    QTest::newRow("key is no key") << R"(DROP TABLE "Messages"; CREATE TABLE "Messages"
                                         ("Index" INTEGER, )" +
                                          messageColumns + ");";
    QTest::newRow("key is no row number")
        << R"(DROP TABLE "Messages"; CREATE TABLE "Messages" ("Index" INTEGER PRIMARY KEY, )" +
               messageColumns + ") WITHOUT ROWID;";
    QTest::newRow("text where a number belongs")
        << QByteArray(R"(UPDATE "Messages" SET "Folder" = 'kaikki';)");
    QTest::newRow("fraction where a number belongs")
        << QByteArray(R"(UPDATE "Areas" SET "Status" = 1.5;)");
    QTest::newRow("bytes where text belongs")
        << QByteArray(R"(UPDATE "Session" SET "BBSid" = x'00ff';)");
    QTest::newRow("later table of another shape") << QByteArray(
        R"(CREATE TABLE "MessageInfo" ("Message" TEXT, "MsgId", "ReplyId", "Zone");)");
    QTest::newRow("row of 140 megabytes")
        << QByteArray(R"(UPDATE "Messages" SET "Body" = hex(zeroblob(70 * 1024 * 1024));)");
}

void tst_HostileFiles::hostileSessionIsRefusedAndKept() {
    QFETCH(QByteArray, sql);
    const QString path = newSession();
    QVERIFY(alter(path, sql));
    const QByteArray before = test::readFile(path);
    try {
        session::OpenSession opened(path);
        QFAIL("the file was opened");
    } catch (const store::DatabaseError& error) {
        QCOMPARE(error.reason(), u"tiedosto ei ole kelvollinen istunto"_s);
    }
    QVERIFY(test::readFile(path) == before);
}

void tst_HostileFiles::sessionWithLaterTablesOpens() {
    const QString path = newSession();
    {
        store::SessionDatabase db(path);
        store::PacketText::replaceAll(db.database(),
                                      {store::PacketText{0, u"NEWS"_s, u"Uutiset"_s, u"x"_s}});
        store::MessageInfo::save(db.database(), 1, store::MessageInfo{u"<1@a>"_s, {}, u"+02:00"_s});
        store::MessageInfo::linkByIdentifiers(db.database());
    }
    // Tables and indexes of its own that another program added are left alone.
    QVERIFY(alter(path, R"(CREATE TABLE "Muistiinpanot" ("Teksti" BLOB);
                           CREATE INDEX "Aiheet" ON "Messages" ("Subj");
                           INSERT INTO "Muistiinpanot" VALUES (x'00');)"));
    session::OpenSession opened(path);
    QCOMPARE(opened.database().messageCount(), 1);
    QCOMPARE(store::PacketText::count(opened.database().database()), 1);
    QCOMPARE(store::MessageInfo::load(opened.database().database(), 1)->zone, u"+02:00"_s);
}

void tst_HostileFiles::hostileContactsAreRefusedAndKept_data() {
    QTest::addColumn<QByteArray>("sql");
    const QByteArray contacts = R"(CREATE TABLE "Contacts" ("Index" INTEGER PRIMARY KEY
        AUTOINCREMENT, "Type" INTEGER, "BBS" TEXT, "Name" TEXT, "Email" TEXT, "URL" TEXT,
        "Data" TEXT, "Members" TEXT);)";
    QTest::newRow("another program's file") << kPlainAreas + ';';
    QTest::newRow("contacts are a view")
        << QByteArray(R"(CREATE VIEW "Contacts" AS SELECT 1 AS "Index", 0 AS "Type", '' AS "BBS",
                         'x' AS "Name", '' AS "Email", '' AS "URL", '' AS "Data", '' AS "Members";)");
    QTest::newRow("trigger") << contacts + R"(CREATE TRIGGER "T" AFTER INSERT ON "Contacts" BEGIN
                         DELETE FROM "Contacts"; END;)";
    QTest::newRow("missing column")
        << QByteArray(R"(CREATE TABLE "Contacts" ("Index" INTEGER PRIMARY KEY, "Name" TEXT);)");
    QTest::newRow("text where a number belongs")
        << contacts + R"(INSERT INTO "Contacts" ("Type", "Name") VALUES ('henkilö', 'Matti');)";
}

void tst_HostileFiles::hostileContactsAreRefusedAndKept() {
    QFETCH(QByteArray, sql);
    const QString path = env_.path(u"contacts%1.db"_s.arg(++counter_));
    QVERIFY(alter(path, sql));
    const QByteArray before = test::readFile(path);
    try {
        store::ContactsDatabase opened(path);
        QFAIL("the file was opened");
    } catch (const store::DatabaseError& error) {
        QCOMPARE(error.reason(), u"tiedosto ei ole kelvollinen osoitteisto"_s);
    }
    QVERIFY(test::readFile(path) == before);
}

QTEST_APPLESS_MAIN(tst_HostileFiles)
#include "tst_HostileFiles.moc"
