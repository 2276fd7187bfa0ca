#include "SessionFixture.h"
#include "TestEnvironment.h"
#include "store/MessageInfo.h"

#include "session/OpenSession.h"
#include "session/ViewerNavigator.h"

#include <QTest>

#include <memory>

using namespace rilo;
using namespace rilo::session;
using namespace rilo::test::session;
using namespace Qt::StringLiterals;

class tst_ViewerNavigator : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheCurrentRecordAndLeavesTheSetOnIt();
    void previousAndNextByPosition_data();
    void previousAndNextByPosition();
    void commandsFollowTheAreaBits_data();
    void commandsFollowTheAreaBits();
    void privateMarkAsShown_data();
    void privateMarkAsShown();
    void contactsAndAttachmentItems_data();
    void contactsAndAttachmentItems();
    void chainNextFindsTheNumberInTheSameAreaOnly();
    void chainPreviousSearchesBackward();
    void failedChainSearchKeepsTheShownRecord();
    void emptySetShowsNothing();
    void writersZoneFollowsTheDate();

private:
    // Adds an inbox message and returns its key.
    qint64 add(int area, int nbr, const QString& subj, int chainPrev = 0, int chainNext = 0,
               int status = msgstatus::Public);
    void navigate(const QList<qint64>& keys, int position);
    store::SessionDatabase& db() { return session_->database(); }

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<OpenSession> session_;
};

void tst_ViewerNavigator::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    const QString path = env_->path(u"s.dks"_s);
    store::SessionDatabase::create(path);
    {
        store::SessionDatabase setup(path);
        addAreas(setup);
    }
    session_ = std::make_unique<OpenSession>(path);
}

void tst_ViewerNavigator::cleanup() {
    session_.reset();
    env_.reset();
}

qint64 tst_ViewerNavigator::add(int area, int nbr, const QString& subj, int chainPrev,
                                int chainNext, int status) {
    store::MessageRecord m;
    m.area = area;
    m.nbr = nbr;
    m.chainPrev = chainPrev;
    m.chainNext = chainNext;
    m.subj = subj;
    m.from = u"Maija Meikäläinen"_s;
    m.to = u"(kaikki)"_s;
    m.status = status;
    m.date = QDateTime(QDate(2026, 12, 15), QTime(10, 5), Qt::UTC);
    m.body = u"Hei\r\nvaan"_s;
    return db().addMessage(m);
}

void tst_ViewerNavigator::navigate(const QList<qint64>& keys, int position) {
    store::NavigationSet set(keys);
    set.moveFirst();
    for (int i = 0; i < position; ++i)
        set.moveNext();
    session_->replaceNavigation(set);
}

void tst_ViewerNavigator::showsTheCurrentRecordAndLeavesTheSetOnIt() {
    const QList<qint64> keys{add(1, 10, u"Eka"_s), add(1, 11, u"Toka"_s), add(4, 40, u"Kolmas"_s)};
    navigate(keys, 1);
    const ShownMessage shown = ViewerNavigator(*session_).show();
    QVERIFY(shown.message);
    QCOMPARE(shown.message->index, keys[1]);
    QCOMPARE(shown.caption, u"Toka - Testi BBS"_s);
    QCOMPARE(shown.date, u"tiistai 15. joulukuuta 2026 10:05"_s);
    QCOMPARE(shown.areaName, u"Yleinen"_s);
    QCOMPARE(shown.position, u"2/3"_s);
    QCOMPARE(session_->navigation().current(), keys[1]);
}

void tst_ViewerNavigator::previousAndNextByPosition_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("shownPosition");
    QTest::newRow("one record") << 1 << 0 << false << false << u"1/1"_s;
    QTest::newRow("first of three") << 3 << 0 << false << true << u"1/3"_s;
    QTest::newRow("middle") << 3 << 1 << true << true << u"2/3"_s;
    QTest::newRow("last of three") << 3 << 2 << true << false << u"3/3"_s;
}

void tst_ViewerNavigator::previousAndNextByPosition() {
    QFETCH(int, count);
    QFETCH(int, position);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    QFETCH(QString, shownPosition);
    QList<qint64> keys;
    for (int i = 0; i < count; ++i)
        keys.append(add(1, 10 + i, u"m%1"_s.arg(i)));
    navigate(keys, position);
    ViewerNavigator navigator(*session_);
    const ShownMessage shown = navigator.show();
    QCOMPARE(shown.previous, previous);
    QCOMPARE(shown.next, next);
    QCOMPARE(shown.position, shownPosition);
    QCOMPARE(session_->navigation().current(), keys[position]);
    // Stepping where the item is disabled changes nothing.
    QCOMPARE(navigator.previous(), previous);
    if (previous)
        QCOMPARE(session_->navigation().current(), keys[position - 1]);
    navigate(keys, position);
    QCOMPARE(navigator.next(), next);
    if (next)
        QCOMPARE(session_->navigation().current(), keys[position + 1]);
    else
        QCOMPARE(session_->navigation().current(), keys[position]);
}

void tst_ViewerNavigator::commandsFollowTheAreaBits_data() {
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("manageable");
    QTest::addColumn<bool>("togglePrivate");
    QTest::addColumn<int>("folder");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("deletable");
    const int inbox = folder::Incoming;
    const int qwk = store::packetformat::Qwk;
    const int omen = store::packetformat::Omen;
    // A QWK system takes no deletes: its received messages are deleted from the session only.
    QTest::newRow("not manageable, QWK")
        << 3 << u"Luku"_s << false << false << inbox << qwk << true;
    QTest::newRow("not manageable, OMEN")
        << 3 << u"Luku"_s << false << false << inbox << omen << false;
    QTest::newRow("not manageable, QWK, deleted")
        << 3 << u"Luku"_s << false << false << folder::Deleted << qwk << false;
    QTest::newRow("manageable, both kinds")
        << 1 << u"Yleinen"_s << true << true << inbox << qwk << true;
    QTest::newRow("manageable, private only")
        << 2 << u"Vain yksityiset"_s << true << false << inbox << qwk << true;
    QTest::newRow("manageable, public only")
        << 4 << u"Äänet"_s << true << false << inbox << qwk << true;
    QTest::newRow("unknown area") << 99 << QString() << false << false << inbox << qwk << false;
    // The private mark belongs to received messages in the inbox only.
    QTest::newRow("sent, both kinds")
        << 1 << u"Yleinen"_s << true << false << folder::Sent << qwk << true;
    QTest::newRow("deleted, both kinds")
        << 1 << u"Yleinen"_s << true << false << folder::Deleted << qwk << true;
    QTest::newRow("removed from the sent folder")
        << 1 << u"Yleinen"_s << true << false << folder::Removed << qwk << true;
}

void tst_ViewerNavigator::commandsFollowTheAreaBits() {
    QFETCH(int, area);
    QFETCH(QString, name);
    QFETCH(bool, manageable);
    QFETCH(bool, togglePrivate);
    QFETCH(int, folder);
    QFETCH(int, format);
    QFETCH(bool, deletable);
    store::SessionRecord record = db().session();
    record.format = format;
    db().saveSession(record);
    const qint64 key = add(area, 1, u"Viesti"_s);
    store::MessageRecord m = *db().message(key);
    m.folder = folder;
    db().updateMessage(m);
    navigate({key}, 0);
    const ShownMessage shown = ViewerNavigator(*session_).show();
    QCOMPARE(shown.areaName, name);
    QCOMPARE(shown.deleteMessage, deletable);
    QCOMPARE(shown.move, manageable);
    QCOMPARE(shown.togglePrivate, togglePrivate);
}

void tst_ViewerNavigator::privateMarkAsShown_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("shown");
    QTest::newRow("public") << msgstatus::Public << false;
    QTest::newRow("private") << msgstatus::Private << true;
    QTest::newRow("private, toggled") << (msgstatus::Private | msgstatus::PrivateChanged) << false;
    QTest::newRow("public, toggled") << (msgstatus::Public | msgstatus::PrivateChanged) << true;
    QTest::newRow("public, moved with change")
        << (msgstatus::Public | msgstatus::MovePrivateChanged) << true;
    QTest::newRow("private, moved without change")
        << (msgstatus::Private | msgstatus::MovePending) << true;
    QTest::newRow("private, toggled and moved with change")
        << (msgstatus::Private | msgstatus::PrivateChanged | msgstatus::MovePrivateChanged) << true;
}

void tst_ViewerNavigator::privateMarkAsShown() {
    QFETCH(int, status);
    QFETCH(bool, shown);
    QCOMPARE(ViewerNavigator::privateAsShown(status), shown);
    navigate({add(1, 1, u"Viesti"_s, 0, 0, status)}, 0);
    QCOMPARE(ViewerNavigator(*session_).show().privateMark, shown);
}

void tst_ViewerNavigator::contactsAndAttachmentItems_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("addSender");
    QTest::addColumn<bool>("addRecipient");
    QTest::addColumn<bool>("attachments");
    QTest::newRow("to everybody, plain body")
        << u"Maija"_s << u"(kaikki)"_s << u"Hei"_s << true << false << false;
    QTest::newRow("to a person, attachment inside a line")
        << u"Maija"_s << u"Matti"_s << u"Liite:\r\nx begin 644 kuva.jpg\r\nM\r\nend"_s << true
        << true << true;
    QTest::newRow("almost an attachment")
        << u"Maija"_s << u"Matti"_s << u"begin 640 kuva.jpg"_s << true << true << false;
}

void tst_ViewerNavigator::contactsAndAttachmentItems() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, body);
    QFETCH(bool, addSender);
    QFETCH(bool, addRecipient);
    QFETCH(bool, attachments);
    store::MessageRecord m;
    m.area = 1;
    m.from = from;
    m.to = to;
    m.body = body;
    navigate({db().addMessage(m)}, 0);
    const ShownMessage shown = ViewerNavigator(*session_).show();
    QCOMPARE(shown.addSender, addSender);
    QCOMPARE(shown.addRecipient, addRecipient);
    QCOMPARE(shown.saveAttachments, attachments);
    // A message without a date shows no date rather than a made-up one.
    QCOMPARE(shown.date, QString());
}

void tst_ViewerNavigator::chainNextFindsTheNumberInTheSameAreaOnly() {
    const qint64 start = add(1, 10, u"Alku"_s, 0, 17);
    const qint64 otherArea = add(4, 17, u"Toinen alue"_s);
    const qint64 between = add(1, 12, u"Välissä"_s);
    const qint64 answer = add(1, 17, u"Vastaus"_s, 10);
    navigate({start, otherArea, between, answer}, 0);
    ViewerNavigator navigator(*session_);
    const ShownMessage shown = navigator.show();
    QVERIFY(!shown.chainPrevious);
    QVERIFY(shown.chainNext);
    QVERIFY(navigator.chainNext());
    QCOMPARE(session_->navigation().current(), answer);
    const ShownMessage followed = navigator.show();
    QVERIFY(followed.chainPrevious);
    QVERIFY(!followed.chainNext);
    QCOMPARE(followed.position, u"4/4"_s);
}

void tst_ViewerNavigator::chainPreviousSearchesBackward() {
    const qint64 answer = add(1, 17, u"Vastaus"_s, 10);
    const qint64 original = add(1, 10, u"Alku"_s, 0, 17);
    const qint64 later = add(1, 10, u"Myöhempi kymppi"_s);
    // The answered message lies after the answer: a backward search does not reach it.
    navigate({answer, original, later}, 0);
    ViewerNavigator navigator(*session_);
    QVERIFY(!navigator.chainPrevious());
    QCOMPARE(session_->navigation().current(), answer);
    // Of two candidates before it, the nearer one is found.
    navigate({later, original, answer}, 2);
    QVERIFY(navigator.chainPrevious());
    QCOMPARE(session_->navigation().current(), original);
}

void tst_ViewerNavigator::failedChainSearchKeepsTheShownRecord() {
    const qint64 first = add(1, 10, u"Eka"_s);
    const qint64 shownKey = add(1, 11, u"Näytetty"_s, 0, 99);
    const qint64 last = add(1, 12, u"Vika"_s);
    navigate({first, shownKey, last}, 1);
    ViewerNavigator navigator(*session_);
    QVERIFY(!navigator.chainNext());
    QCOMPARE(session_->navigation().current(), shownKey);
    // A message without a chain number searches nothing.
    QVERIFY(!navigator.chainPrevious());
    QVERIFY(navigator.next());
    QCOMPARE(session_->navigation().current(), last);
    QVERIFY(navigator.previous());
    QVERIFY(navigator.previous());
    QCOMPARE(session_->navigation().current(), first);
}

void tst_ViewerNavigator::writersZoneFollowsTheDate() {
    const QList<qint64> keys{add(1, 10, u"Eka"_s), add(1, 11, u"Toka"_s)};
    store::MessageInfo::save(db().database(), keys[0], {u"<1@x>"_s, {}, u"+02:00"_s});
    navigate(keys, 0);
    QCOMPARE(ViewerNavigator(*session_).show().date,
             u"tiistai 15. joulukuuta 2026 10:05 (UTC+02:00)"_s);
    navigate(keys, 1);
    QCOMPARE(ViewerNavigator(*session_).show().date, u"tiistai 15. joulukuuta 2026 10:05"_s);
}

void tst_ViewerNavigator::emptySetShowsNothing() {
    session_->replaceNavigation(store::NavigationSet());
    ViewerNavigator navigator(*session_);
    const ShownMessage shown = navigator.show();
    QVERIFY(!shown.message);
    QVERIFY(!shown.previous);
    QVERIFY(!shown.next);
    QVERIFY(!navigator.next());
    QVERIFY(!navigator.previous());
    QVERIFY(!navigator.chainNext());
}

QTEST_GUILESS_MAIN(tst_ViewerNavigator)
#include "tst_ViewerNavigator.moc"
