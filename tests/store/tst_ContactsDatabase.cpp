#include "TestEnvironment.h"

#include "store/ContactsDatabase.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace rilo::store;
using namespace Qt::StringLiterals;

class tst_ContactsDatabase : public QObject {
    Q_OBJECT

private slots:
    void firstStartCreatesSecondStartOpens();
    void findPersonIgnoresCase_data();
    void findPersonIgnoresCase();
    void addingTheSameSenderTwice();
    void listedForAMailSystem_data();
    void listedForAMailSystem();
    void oddNameListedAndFound();
    void damagedFileIsRefusedAndKept();
    void lockedFileIsRefusedAndKept();

private:
    rilo::test::TestEnvironment env_;
    int counter_ = 0;
    QString newPath() { return env_.path(u"c%1.pbk"_s.arg(++counter_)); }
};

void tst_ContactsDatabase::firstStartCreatesSecondStartOpens() {
    const QString path = newPath();
    QVERIFY(!QFileInfo::exists(path));
    {
        ContactsDatabase db(path);
        QVERIFY(db.contacts().isEmpty());
        db.addPersonFromMessage(u"Matti"_s, u"Alpha"_s);
    }
    const QByteArray before = rilo::test::readFile(path);
    {
        ContactsDatabase db(path);
        QCOMPARE(db.contacts().size(), 1);
        const ContactRecord r = db.contacts().first();
        QCOMPARE(r.type, int(ContactRecord::Person));
        QCOMPARE(r.bbs, u"Alpha"_s);
        QCOMPARE(r.email, u" "_s);
        QCOMPARE(r.url, u" "_s);
        QCOMPARE(r.data, u"Uusi osoite"_s);
    }
    QCOMPARE(rilo::test::readFile(path), before);
    QProcess shell;
    shell.start(u"sqlite3"_s, {path, u".schema Contacts"_s});
    QVERIFY(shell.waitForFinished());
    QVERIFY(shell.readAllStandardOutput().contains(
        "\"Index\" INTEGER PRIMARY KEY AUTOINCREMENT,\n    \"Type\" INTEGER,\n    \"BBS\" TEXT,\n"
        "    \"Name\" TEXT,\n    \"Email\" TEXT,\n    \"URL\" TEXT,\n    \"Data\" TEXT,\n"
        "    \"Members\" TEXT\n"));
}

void tst_ContactsDatabase::findPersonIgnoresCase_data() {
    QTest::addColumn<QString>("storedBbs");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("bbs");
    QTest::addColumn<bool>("found");
    QTest::newRow("list with separator") << u"Alpha;"_s << u"matti"_s << u"ALPHA"_s << true;
    QTest::newRow("two systems") << u"Alpha;Beta;"_s << u"MATTI"_s << u"beta"_s << true;
    QTest::newRow("umlaut system") << u"Äänekoski"_s << u"Matti"_s << u"ÄÄNEKOSKI"_s << true;
    QTest::newRow("other system") << u"Alpha;"_s << u"Matti"_s << u"Gamma"_s << false;
    QTest::newRow("other name") << u"Alpha;"_s << u"Maija"_s << u"Alpha"_s << false;
    QTest::newRow("apostrophe") << u"O'Net"_s << u"Matti"_s << u"o'net"_s << true;
}

void tst_ContactsDatabase::findPersonIgnoresCase() {
    QFETCH(QString, storedBbs);
    QFETCH(QString, name);
    QFETCH(QString, bbs);
    QFETCH(bool, found);
    ContactsDatabase db(newPath());
    ContactRecord r;
    r.bbs = storedBbs;
    r.name = u"Matti"_s;
    db.addContact(r);
    QCOMPARE(db.findPerson(name, bbs).has_value(), found);
}

void tst_ContactsDatabase::addingTheSameSenderTwice() {
    ContactsDatabase db(newPath());
    db.addPersonFromMessage(u"Matti"_s, u"Alpha"_s);
    db.addPersonFromMessage(u"Matti"_s, u"Alpha"_s);
    const QList<ContactRecord> all = db.contacts();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].name, all[1].name);
}

void tst_ContactsDatabase::listedForAMailSystem_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("storedBbs");
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("listed");
    QTest::newRow("other system") << 0 << u"Beta;"_s << u"Alpha"_s << false;
    QTest::newRow("mailing list everywhere") << 1 << u" "_s << u"Gamma"_s << true;
    QTest::newRow("case ignored") << 0 << u"Alpha;"_s << u"ALPHA"_s << true;
    QTest::newRow("substring") << 0 << u"Alpha;"_s << u"Alp"_s << true;
    QTest::newRow("apostrophe") << 0 << u"O'Net;"_s << u"o'net"_s << true;
    QTest::newRow("percent is plain") << 0 << u"100xNet;"_s << u"100%Net"_s << false;
    QTest::newRow("star is plain") << 0 << u"AlphaX;"_s << u"Al*X"_s << false;
    QTest::newRow("question mark is plain") << 0 << u"AlphaX;"_s << u"Alpha?"_s << false;
    QTest::newRow("no system") << 0 << QString() << u"Alpha"_s << false;
}

void tst_ContactsDatabase::listedForAMailSystem() {
    QFETCH(int, type);
    QFETCH(QString, storedBbs);
    QFETCH(QString, session);
    QFETCH(bool, listed);
    ContactsDatabase db(newPath());
    ContactRecord r;
    r.type = type;
    r.bbs = storedBbs;
    r.name = u"Matti"_s;
    db.addContact(r);
    QCOMPARE(db.listed(session).size(), listed ? 1 : 0);
}

void tst_ContactsDatabase::oddNameListedAndFound() {
    ContactsDatabase db(newPath());
    const QString name = u"O'Brien 100%"_s;
    const QString bbs = u"Pub's 50% BBS"_s;
    db.addPersonFromMessage(name, bbs);
    const QList<ContactRecord> listed = db.listed(bbs);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().name, name);
    QVERIFY(db.findPerson(u"o'brien 100%"_s, bbs));
}

void tst_ContactsDatabase::damagedFileIsRefusedAndKept() {
    const QString path = newPath();
    const QByteArray garbage = QByteArray("not a database at all ").repeated(100);
    QVERIFY(rilo::test::writeFile(path, garbage));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ContactsDatabase{path});
    QCOMPARE(rilo::test::readFile(path), garbage);
}

void tst_ContactsDatabase::lockedFileIsRefusedAndKept() {
    const QString path = newPath();
    {
        ContactsDatabase db(path);
        db.addPersonFromMessage(u"Matti"_s, u"Alpha"_s);
    }
    const QByteArray before = rilo::test::readFile(path);
    // Another program holds the file for writing.
    Database other(path, Database::Mode::OpenExisting);
    other.exec("BEGIN EXCLUSIVE");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ContactsDatabase{path});
    other.exec("ROLLBACK");
    QCOMPARE(rilo::test::readFile(path), before);
}

QTEST_APPLESS_MAIN(tst_ContactsDatabase)
#include "tst_ContactsDatabase.moc"
