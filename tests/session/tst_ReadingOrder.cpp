#include "SessionFixture.h"
#include "TestEnvironment.h"

#include "session/MessageCommands.h"
#include "session/ReadingOrder.h"

#include <QTest>

#include <memory>

using namespace rilo;
using namespace rilo::session;
using namespace rilo::test::session;
using namespace Qt::StringLiterals;

// The tree shows areas 4, 1 and 2 in that order (area 3 is not in the tree). Inbox messages:
//   area 4: a1 read, a2, a3 read, a4       (listed in that order)
//   area 1: y1 read                        (nothing unread)
//   area 2: v1, v2                         (listed as v2, v1: the list's order, not the table's)
//   area 3: l1                             (unread, but outside the tree)
// and an outbox message in area 4, which is never unread.
class tst_ReadingOrder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void walksTheListsAndTheTree_data();
    void walksTheListsAndTheTree();
    void asksOnlyForAreasWithUnreadMessages();
    void noneLeftWhenOnlyTheShownMessageIsUnread();

private:
    ReadingOrder order();
    qint64 key(const QString& name) const { return keys_.value(name); }
    QList<qint64> keysOf(int area) const;

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SessionDatabase> db_;
    QHash<QString, qint64> keys_;
    QList<int> asked_;
};

void tst_ReadingOrder::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    const QString path = env_->path(u"s.dks"_s);
    store::SessionDatabase::create(path);
    db_ = std::make_unique<store::SessionDatabase>(path);
    addAreas(*db_);
    keys_.clear();
    asked_.clear();
    const struct {
        const char16_t* name;
        int area;
    } messages[] = {{u"a1", 4}, {u"a2", 4}, {u"a3", 4}, {u"a4", 4},
                    {u"y1", 1}, {u"v1", 2}, {u"v2", 2}, {u"l1", 3}};
    int nbr = 1;
    for (const auto& m : messages) {
        const QString name = QString::fromUtf16(m.name);
        keys_.insert(name, addMessage(*db_, folder::Incoming, m.area, nbr++, name));
    }
    keys_.insert(u"out"_s, addMessage(*db_, folder::Outbox, 4, 0, u"out"_s));
    MessageCommands(*db_).markRead({key(u"a1"_s), key(u"a3"_s), key(u"y1"_s)});
}

void tst_ReadingOrder::cleanup() {
    db_.reset();
    env_.reset();
}

QList<qint64> tst_ReadingOrder::keysOf(int area) const {
    switch (area) {
    case 4:
        return {key(u"a1"_s), key(u"a2"_s), key(u"a3"_s), key(u"a4"_s), key(u"out"_s)};
    case 1:
        return {key(u"y1"_s)};
    case 2:
        return {key(u"v2"_s), key(u"v1"_s)};
    default:
        return {key(u"l1"_s)};
    }
}

ReadingOrder tst_ReadingOrder::order() {
    return ReadingOrder(*db_, {4, 1, 2}, [this](int area) {
        asked_.append(area);
        return keysOf(area);
    });
}

void tst_ReadingOrder::walksTheListsAndTheTree_data() {
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("stopArea");
    QTest::addColumn<QString>("stop");

    QTest::newRow("next skips read") << 4 << u"a1"_s << true << 4 << u"a2"_s;
    QTest::newRow("next skips read and unread self") << 4 << u"a2"_s << true << 4 << u"a4"_s;
    QTest::newRow("next area in list order") << 4 << u"a4"_s << true << 2 << u"v2"_s;
    QTest::newRow("round the tree") << 2 << u"v1"_s << true << 4 << u"a2"_s;
    QTest::newRow("no shown message") << 4 << QString() << true << 4 << u"a2"_s;
    QTest::newRow("previous in list") << 4 << u"a4"_s << false << 4 << u"a2"_s;
    QTest::newRow("previous area's last") << 4 << u"a2"_s << false << 2 << u"v1"_s;
    QTest::newRow("previous skips read area") << 2 << u"v2"_s << false << 4 << u"a4"_s;
    QTest::newRow("list of no area") << -1 << u"a2"_s << true << 4 << u"a4"_s;
}

void tst_ReadingOrder::walksTheListsAndTheTree() {
    QFETCH(int, area);
    QFETCH(QString, from);
    QFETCH(bool, forward);
    QFETCH(int, stopArea);
    QFETCH(QString, stop);
    // A list of no area (the personal messages) here shows a2 alone.
    const QList<qint64> shown = area < 0 ? QList<qint64>{key(u"a2"_s)} : keysOf(area);
    ReadingOrder walk = order();
    const qint64 fromKey = from.isEmpty() ? 0 : key(from);
    QVERIFY(walk.anyLeft(area, shown, fromKey));
    const auto found =
        forward ? walk.next(area, shown, fromKey) : walk.previous(area, shown, fromKey);
    QVERIFY(found);
    QCOMPARE(found->area, stopArea);
    QCOMPARE(keys_.key(found->key), stop);
}

void tst_ReadingOrder::asksOnlyForAreasWithUnreadMessages() {
    ReadingOrder walk = order();
    QVERIFY(walk.next(4, keysOf(4), key(u"a4"_s)));
    // Area 1 has nothing unread and area 3 is not in the tree.
    QCOMPARE(asked_, QList<int>{2});
}

void tst_ReadingOrder::noneLeftWhenOnlyTheShownMessageIsUnread() {
    MessageCommands(*db_).markRead({key(u"a4"_s), key(u"v1"_s), key(u"v2"_s)});
    ReadingOrder walk = order();
    const QList<qint64> shown = keysOf(4);
    QVERIFY(!walk.anyLeft(4, shown, key(u"a2"_s)));
    QVERIFY(!walk.next(4, shown, key(u"a2"_s)));
    QVERIFY(!walk.previous(4, shown, key(u"a2"_s)));
    // From another message the last unread one is still found, in either direction.
    QCOMPARE(walk.next(4, shown, key(u"a4"_s)), (ReadingStop{4, key(u"a2"_s)}));
    QCOMPARE(walk.previous(4, shown, key(u"a1"_s)), (ReadingStop{4, key(u"a2"_s)}));
}

QTEST_MAIN(tst_ReadingOrder)
#include "tst_ReadingOrder.moc"
