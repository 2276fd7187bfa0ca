#include "TestEnvironment.h"

#include "store/FinnishText.h"
#include "store/NavigationSet.h"
#include "store/SessionDatabase.h"

#include <QProcess>
#include <QTest>

using namespace rilo::store;
using namespace Qt::StringLiterals;

class tst_SessionDatabase : public QObject {
    Q_OBJECT

private slots:
    void createRefusesExistingPath();
    void schemaIsExactAndReadableByStockShell();
    void sessionRecordRoundTrips();
    void messagesRoundTrip();
    void areasKeepTableOrderAndFindByName();
    void finnishOrder();
    void equalityIgnoresCase_data();
    void equalityIgnoresCase();
    void likePattern_data();
    void likePattern();
    void apostropheIsData();
    void storedDatesRead_data();
    void storedDatesRead();
    void chainNumbersCorrected();
    void transactionRollsBackUnlessCommitted();
    void openRefusesForeignFile();
    void navigationSetSteps();

private:
    QString newSession();
    rilo::test::TestEnvironment env_;
    int counter_ = 0;
};

QString tst_SessionDatabase::newSession() {
    const QString path = env_.path(u"s%1.dks"_s.arg(++counter_));
    SessionDatabase::create(path);
    return path;
}

void tst_SessionDatabase::createRefusesExistingPath() {
    const QString path = newSession();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, SessionDatabase::create(path));
}

void tst_SessionDatabase::schemaIsExactAndReadableByStockShell() {
    const QString path = newSession();
    {
        SessionDatabase db(path);
        MessageRecord m;
        m.subj = u"Testi"_s;
        db.addMessage(m);
        db.addArea({0, u"Yleinen"_s, 1, 71});
        db.saveSession(SessionRecord{});
    }
    QProcess shell;
    shell.start(u"sqlite3"_s, {path, u".schema"_s});
    QVERIFY(shell.waitForFinished());
    const QString schema = QString::fromUtf8(shell.readAllStandardOutput());
    const QString expected = uR"(CREATE TABLE IF NOT EXISTS "Messages" (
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
CREATE TABLE sqlite_sequence(name,seq);
CREATE TABLE IF NOT EXISTS "Areas" (
    "Name" TEXT,
    "Nbr" INTEGER,
    "Status" INTEGER
);
CREATE TABLE IF NOT EXISTS "Session" (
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
)"_s;
    QCOMPARE(schema, expected);
    for (const char* table : {"Messages", "Areas", "Session"}) {
        QProcess query;
        query.start(u"sqlite3"_s,
                    {path, u"SELECT count(*) FROM \"%1\";"_s.arg(QLatin1String(table))});
        QVERIFY(query.waitForFinished());
        QCOMPARE(query.exitCode(), 0);
        QCOMPARE(query.readAllStandardOutput().trimmed(), QByteArray("1"));
    }
}

void tst_SessionDatabase::sessionRecordRoundTrips() {
    SessionDatabase db(newSession());
    QVERIFY(!db.hasSession());
    SessionRecord r;
    r.created = QDateTime(QDate(1999, 3, 5), QTime(14, 7), Qt::UTC);
    r.lastRead = 1;
    r.format = packetformat::Omen;
    r.bbsId = u"OMEN12"_s;
    r.bbsName = u"MikroBitti - MBnet"_s;
    r.sysop = u"Äke"_s;
    r.user = u"Matti Meikäläinen"_s;
    r.chains = 1;
    r.selectArea = 1;
    r.pcboard = true;
    r.charset = charset::Sf7;
    r.archiver = archiver::Arj;
    db.saveSession(r);
    QCOMPARE(db.session(), r);
    r.user = u"Toinen"_s;
    db.saveSession(r);
    QCOMPARE(db.session(), r);
    Statement count = db.database().prepare("SELECT count(*) FROM \"Session\"");
    QVERIFY(count.next());
    QCOMPARE(count.columnInt(0), 1);
}

void tst_SessionDatabase::messagesRoundTrip() {
    SessionDatabase db(newSession());
    MessageRecord m;
    m.folder = folder::Outbox;
    m.status = msgstatus::Private | msgstatus::Rot13;
    m.area = 300;
    m.nbr = 1234567;
    m.chainPrev = 65535;
    m.subj = u"Myydään"_s;
    m.from = u"Matti"_s;
    m.to = u"(kaikki)"_s;
    m.date = QDateTime(QDate(2026, 3, 29), QTime(3, 30), Qt::UTC);
    m.body = u"rivi 1\r\nrivi 2\r\n"_s;
    m.index = db.addMessage(m);
    QVERIFY(m.index > 0);
    QCOMPARE(db.message(m.index), m);
    m.read = true;
    m.data = 12;
    QVERIFY(db.updateMessage(m));
    QCOMPARE(db.message(m.index), m);
    QVERIFY(db.removeMessage(m.index));
    QVERIFY(!db.message(m.index));
    QVERIFY(!db.updateMessage(m));
}

void tst_SessionDatabase::areasKeepTableOrderAndFindByName() {
    SessionDatabase db(newSession());
    db.addArea({0, u"Yleinen"_s, 5, 71});
    db.addArea({0, u"ÄÄNI"_s, 2, 71});
    db.addArea({0, u"Atari"_s, 300, 3});
    const QList<AreaRecord> areas = db.areas();
    QCOMPARE(areas.size(), 3);
    QCOMPARE(areas[0].nbr, 5);
    QCOMPARE(areas[2].nbr, 300);
    const auto found = db.findAreaByName(u"ääni"_s);
    QVERIFY(found);
    QCOMPARE(found->nbr, 2);
    AreaRecord renamed = *found;
    renamed.name = u"Äänimaailma"_s;
    db.updateArea(renamed);
    QCOMPARE(db.areas()[1].name, u"Äänimaailma"_s);
    QCOMPARE(db.findAreaByNbr(300)->name, u"Atari"_s);
    QVERIFY(!db.findAreaByNbr(7));
}

void tst_SessionDatabase::finnishOrder() {
    SessionDatabase db(newSession());
    const QStringList names{u"ö"_s, u"Z"_s, u"a"_s, u"ä"_s, u"Å"_s, u"B"_s, u"é"_s, u"{"_s};
    for (const QString& name : names) {
        MessageRecord m;
        m.subj = name;
        db.addMessage(m);
    }
    Statement s = db.database().prepare(
        "SELECT \"Subj\" FROM \"Messages\" ORDER BY \"Subj\" COLLATE FINNISH, \"Index\"");
    QStringList sorted;
    while (s.next())
        sorted.append(s.columnText(0));
    QCOMPARE(sorted, (QStringList{u"a"_s, u"B"_s, u"é"_s, u"Z"_s, u"Å"_s, u"ä"_s, u"ö"_s, u"{"_s}));
}

void tst_SessionDatabase::equalityIgnoresCase_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");
    QTest::newRow("matti") << u"MATTI"_s << u"matti"_s << true;
    QTest::newRow("äke") << u"ÄKE"_s << u"äke"_s << true;
    QTest::newRow("ÄKE") << u"äke"_s << u"ÄKE"_s << true;
    QTest::newRow("a is not ä") << u"ake"_s << u"äke"_s << false;
    QTest::newRow("e is not é") << u"rene"_s << u"René"_s << false;
}

void tst_SessionDatabase::equalityIgnoresCase() {
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, found);
    SessionDatabase db(newSession());
    MessageRecord m;
    m.from = stored;
    db.addMessage(m);
    Statement s = db.database().prepare(
        "SELECT count(*) FROM \"Messages\" WHERE \"From\" = ? COLLATE FINNISH");
    s.bindAll(asked);
    QVERIFY(s.next());
    QCOMPARE(s.columnInt(0) == 1, found);
}

void tst_SessionDatabase::likePattern_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::newRow("contains") << u"*myydään*"_s << u"MYYDÄÄN halvalla"_s << true;
    QTest::newRow("whole only") << u"myydään"_s << u"MYYDÄÄN halvalla"_s << false;
    QTest::newRow("exact any case") << u"myydään"_s << u"Myydään"_s << true;
    QTest::newRow("question mark") << u"m?tti"_s << u"MATTI"_s << true;
    QTest::newRow("question mark is one") << u"m?tti"_s << u"maatti"_s << false;
    QTest::newRow("percent is literal") << u"%"_s << u"abc"_s << false;
    QTest::newRow("underscore is literal") << u"a_c"_s << u"abc"_s << false;
    QTest::newRow("star alone") << u"*"_s << QString() << true;
    QTest::newRow("backtracking") << u"*ab*ab"_s << u"xabyabab"_s << true;
    QTest::newRow("trailing text") << u"*ab"_s << u"abx"_s << false;
}

void tst_SessionDatabase::likePattern() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(matchesPattern(pattern, text), matches);
    SessionDatabase db(newSession());
    MessageRecord m;
    m.subj = text;
    db.addMessage(m);
    Statement s = db.database().prepare("SELECT count(*) FROM \"Messages\" WHERE \"Subj\" LIKE ?");
    s.bindAll(pattern);
    QVERIFY(s.next());
    QCOMPARE(s.columnInt(0) == 1, matches);
}

void tst_SessionDatabase::storedDatesRead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("date");
    QTest::newRow("stored form") << u"2026-12-15 09:05:07"_s
                                 << QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7), Qt::UTC);
    QTest::newRow("day only") << u"2026-12-15"_s
                              << QDateTime(QDate(2026, 12, 15), QTime(0, 0), Qt::UTC);
    QTest::newRow("no such day") << u"2026-02-30 10:00:00"_s << QDateTime();
    QTest::newRow("no such time") << u"2026-02-03 25:00:00"_s
                                  << QDateTime(QDate(2026, 2, 3), QTime(0, 0), Qt::UTC);
    QTest::newRow("letters for the year") << u"abcd-12-15 10:00:00"_s << QDateTime();
    QTest::newRow("year zero") << u"0000-01-01 00:00:00"_s << QDateTime();
}

void tst_SessionDatabase::storedDatesRead() {
    QFETCH(QString, text);
    QFETCH(QDateTime, date);
    QCOMPARE(fromDatabaseDate(text), date);
}

void tst_SessionDatabase::apostropheIsData() {
    SessionDatabase db(newSession());
    MessageRecord m;
    m.from = u"O'Brien"_s;
    db.addMessage(m);
    m.from = u"Toinen"_s;
    db.addMessage(m);
    Statement s = db.database().prepare(
        "SELECT count(*) FROM \"Messages\" WHERE \"From\" = ? COLLATE FINNISH");
    s.bindAll(u"o'brien"_s);
    QVERIFY(s.next());
    QCOMPARE(s.columnInt(0), 1);
    Statement evil = db.database().prepare("DELETE FROM \"Messages\" WHERE \"From\" = ?");
    evil.bindAll(u"x' OR '1'='1"_s);
    QCOMPARE(evil.run(), 0);
    QCOMPARE(db.messageCount(), 2);
}

void tst_SessionDatabase::chainNumbersCorrected() {
    SessionDatabase db(newSession());
    MessageRecord m;
    m.chainPrev = -2;
    const qint64 negative = db.addMessage(m);
    m.chainPrev = 1200;
    const qint64 positive = db.addMessage(m);
    db.correctChainNumbers();
    QCOMPARE(db.message(negative)->chainPrev, 65534);
    QCOMPARE(db.message(positive)->chainPrev, 1200);
}

void tst_SessionDatabase::transactionRollsBackUnlessCommitted() {
    SessionDatabase db(newSession());
    {
        Transaction t(db.database());
        db.addMessage(MessageRecord{});
    }
    QCOMPARE(db.messageCount(), 0);
    {
        Transaction t(db.database());
        db.addMessage(MessageRecord{});
        t.commit();
    }
    QCOMPARE(db.messageCount(), 1);
}

void tst_SessionDatabase::openRefusesForeignFile() {
    const QString text = env_.path(u"not-a-session.dks"_s);
    QVERIFY(rilo::test::writeFile(text, QByteArray(4096, 'x')));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, SessionDatabase{text});
    QVERIFY_THROWS_EXCEPTION(DatabaseError, SessionDatabase{env_.path(u"missing.dks"_s)});
}

void tst_SessionDatabase::navigationSetSteps() {
    NavigationSet set({10, 20, 30});
    QCOMPARE(set.current(), 10);
    set.moveNext();
    set.moveNext();
    QCOMPARE(set.current(), 30);
    set.moveNext();
    QVERIFY(set.atEnd());
    QCOMPARE(set.current(), 0);
    set.moveFirst();
    set.movePrevious();
    QVERIFY(set.atStart());
    QVERIFY(set.findNext([](qint64 key) { return key == 20; }));
    QCOMPARE(set.current(), 20);
    QVERIFY(!set.findNext([](qint64 key) { return key == 10; }));
    QCOMPARE(set.current(), 20);
    QVERIFY(set.findPrevious([](qint64 key) { return key == 10; }));
    set.moveTo(30);
    set.remove(10);
    QCOMPARE(set.current(), 30);
    QCOMPARE(set.size(), 2);
}

QTEST_APPLESS_MAIN(tst_SessionDatabase)
#include "tst_SessionDatabase.moc"
