#include "session/MessageThreads.h"

#include <QTest>

using namespace rilo::session;
using namespace Qt::StringLiterals;

namespace {

// "area:nbr:prev" per row, "u" after a row for unread ("1:5:3u"); rows are dated a minute
// apart in list order unless a fourth field gives the minute ("1:5:3:40").
QList<ThreadItem> items(const QString& text) {
    QList<ThreadItem> result;
    const QDateTime start(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC);
    for (QString field : text.split(u' ', Qt::SkipEmptyParts)) {
        ThreadItem item;
        item.read = !field.endsWith(u'u');
        if (!item.read)
            field.chop(1);
        const QStringList parts = field.split(u':');
        item.area = parts.at(0).toInt();
        item.nbr = parts.at(1).toInt();
        item.chainPrev = parts.at(2).toInt();
        item.date = start.addSecs(60 * (parts.size() > 3 ? parts.at(3).toInt() : result.size()));
        result.append(item);
    }
    return result;
}

QList<int> numbers(const QString& text) {
    QList<int> result;
    for (const QString& part : text.split(u' ', Qt::SkipEmptyParts))
        result.append(part.toInt());
    return result;
}

} // namespace

class tst_MessageThreads : public QObject {
    Q_OBJECT

private slots:
    void threads_data();
    void threads();
    void sizesAndUnread();
    void newestMessageOrdersThreads();
};

void tst_MessageThreads::threads_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("parents");
    QTest::addColumn<QString>("roots");

    QTest::newRow("no answers") << u"1:1:0 1:2:0 1:3:0"_s << u"-1 -1 -1"_s << u"0 1 2"_s;
    QTest::newRow("chain and siblings in list order")
        << u"1:10:0 1:11:10 1:12:11 1:13:10"_s << u"-1 0 1 0"_s << u"0"_s;
    QTest::newRow("answer listed before its message") << u"1:11:10 1:10:0"_s << u"1 -1"_s << u"1"_s;
    QTest::newRow("message not in the list") << u"1:11:99 1:12:11"_s << u"-1 0"_s << u"0"_s;
    QTest::newRow("answers itself") << u"1:5:5 1:6:5"_s << u"-1 0"_s << u"0"_s;
    QTest::newRow("loop of two cut at its first row") << u"1:1:2 1:2:1"_s << u"-1 0"_s << u"0"_s;
    QTest::newRow("loop of three with a tail")
        << u"1:4:2 1:1:3 1:2:1 1:3:2"_s << u"2 -1 1 2"_s << u"1"_s;
    QTest::newRow("same number in another area is not the message")
        << u"1:1:0 2:7:1 2:1:0 3:8:1"_s << u"-1 2 -1 -1"_s << u"0 2 3"_s;
    QTest::newRow("repeated number: the first row answers for it")
        << u"1:3:0 1:3:0 1:4:3"_s << u"-1 -1 0"_s << u"0 1"_s;
    QTest::newRow("outbox rows without numbers")
        << u"1:0:5 1:0:0 1:5:0"_s << u"2 -1 -1"_s << u"1 2"_s;
}

void tst_MessageThreads::threads() {
    QFETCH(QString, rows);
    QFETCH(QString, parents);
    QFETCH(QString, roots);
    const MessageThreads threads(items(rows), ThreadOrder::FirstMessage);
    QList<int> actualParents;
    for (int row = 0; row < threads.count(); ++row)
        actualParents.append(threads.parent(row));
    QCOMPARE(actualParents, numbers(parents));
    QCOMPARE(threads.roots(), numbers(roots));
    // Every row is in exactly one thread, under its parent.
    int total = 0;
    for (int root : threads.roots())
        total += threads.threadSize(root);
    QCOMPARE(total, threads.count());
    for (int row = 0; row < threads.count(); ++row) {
        if (threads.parent(row) != -1)
            QVERIFY(threads.children(threads.parent(row)).contains(row));
    }
}

void tst_MessageThreads::sizesAndUnread() {
    const MessageThreads threads(items(u"1:1:0 1:2:1u 1:3:2u 1:4:0 1:5:4"_s),
                                 ThreadOrder::FirstMessage);
    QCOMPARE(threads.roots(), QList<int>({0, 3}));
    QCOMPARE(threads.threadSize(0), 3);
    QCOMPARE(threads.threadUnread(0), 2);
    QCOMPARE(threads.threadSize(3), 2);
    QCOMPARE(threads.threadUnread(3), 0);
}

void tst_MessageThreads::newestMessageOrdersThreads() {
    // Listed newest first: the thread begun by number 2 has the newest answer.
    const QList<ThreadItem> rows = items(u"1:3:2:60 1:1:0:50 1:4:1:30 1:2:0:10"_s);
    QCOMPARE(MessageThreads(rows, ThreadOrder::FirstMessage).roots(), QList<int>({1, 3}));
    QCOMPARE(MessageThreads(rows, ThreadOrder::NewestMessage).roots(), QList<int>({3, 1}));
}

QTEST_APPLESS_MAIN(tst_MessageThreads)
#include "tst_MessageThreads.moc"
