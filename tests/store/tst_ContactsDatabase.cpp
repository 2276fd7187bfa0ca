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

QTEST_APPLESS_MAIN(tst_ContactsDatabase)
#include "tst_ContactsDatabase.moc"
