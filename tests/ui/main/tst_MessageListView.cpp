/*
 * Checks how a message list is built, shown, filtered and walked, using small listings written as
 * strings. parseRows turns a text such as "1 2>1" into rows, the model or view takes them through
 * setRows, and shape() turns the resulting tree back into text to compare with the expected one.
 * Where a test sets threading for a listing, it does so before the rows go in. Keys are listing
 * numbers plus 1000, so 1003 in a check means the message written as 3.
 */
#include "ui/main/MessageListModel.h"
#include "ui/main/MessageListView.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using session::MessageRow;
using ui::MessageListModel;

namespace {

// The expected texts of datesAgainstTheClock hang on this moment; moving it changes which dates
// count as today or as within the week.
class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC); }
};

// One message of a listing: "nbr" or "nbr>answered", optionally "area:" first and "*" last for
// an unread message; its subject is "m" and its number, its key the number plus 1000, and it is
// dated a minute after the one before it.
MessageRow parseRow(const QString& spec, int position) {
    QString text = spec;
    MessageRow row;
    row.area = 1;
    // The star has to be read and removed before the numbers are parsed: toInt on "2*" fails and
    // gives 0.
    row.read = !text.endsWith(u'*');
    text.remove(u'*');
    // "2:2>1" gives area 2 and leaves "2>1" to parse; without a colon the message stays in area 1.
    if (const qsizetype colon = text.indexOf(u':'); colon > 0) {
        row.area = text.left(colon).toInt();
        text = text.mid(colon + 1);
    }
    const QStringList parts = text.split(u'>');
    row.nbr = parts.at(0).toInt();
    // "3>2" gives number 3 answering 2. A message that answers nothing gets 0.
    row.chainPrev = parts.size() > 1 ? parts.at(1).toInt() : 0;
    // Key, number and row position differ for the same message (1001, 1 and 0 for the first), so a
    // check that mixes them up fails.
    row.index = 1000 + row.nbr;
    row.subj = u"m"_s + parts.at(0);
    // Both names hold letters outside ASCII, so filtering by "ÖRJAN" also tests case folding
    // beyond A to Z.
    row.from = row.nbr % 2 ? u"Päivi Mäkelä"_s : u"Örjan Åberg"_s;
    row.to = u"Kaikki"_s;
    // The date follows the place in the listing, not the number: the third message is dated 12:02
    // whatever it is called.
    row.date = QDateTime(QDate(2026, 12, 1), QTime(12, 0), Qt::UTC).addSecs(60 * position);
    return row;
}

QList<MessageRow> parseRows(const QString& specs) {
    QList<MessageRow> rows;
    for (const QString& spec : specs.split(u' ', Qt::SkipEmptyParts))
        rows.append(parseRow(spec, int(rows.size())));
    // The size before each append served as that row's position, so the first message got 0.
    return rows;
}

// The shown tree as text: "m1(m2(m3),m4) m5", subjects without their counts.
QString shape(const MessageListModel& model, const QModelIndex& parent = {}) {
    QStringList parts;
    for (int i = 0; i < model.rowCount(parent); ++i) {
        const QModelIndex index = model.index(i, 0, parent);
        // The subject is taken from the row, not from the display text, because a closed thread's
        // display text carries a count.
        QString part = model.row(model.rowAt(index)).subj;
        if (model.rowCount(index) > 0)
            part += u'(' + shape(model, index) + u')';
        parts.append(part);
    }
    // An invalid parent is the root: threads are parted by spaces, answers within a thread by
    // commas.
    return parts.join(parent.isValid() ? u","_s : u" "_s);
}

QString subjectShown(const MessageListModel& model, const QModelIndex& index) {
    return model.data(index, Qt::DisplayRole).toString();
}

bool boldShown(const MessageListModel& model, const QModelIndex& index) {
    // With no font given, the conversion yields a default QFont, so a missing font counts as not
    // bold.
    return model.data(index, Qt::FontRole).value<QFont>().bold();
}

} // namespace

class tst_MessageListView : public QObject {
    Q_OBJECT

private slots:
    void threadsFromLinks_data();
    void threadsFromLinks();
    void collapsedThreadShowsCountAndUnread();
    void filterKeepsMatchesOrWholeThreads_data();
    void filterKeepsMatchesOrWholeThreads();
    void shownOrderSelectionAndThreadSteps();
    void datesAgainstTheClock_data();
    void datesAgainstTheClock();

private:
    // As a member it outlives the models and views, which are locals of the test functions.
    FixedClock clock_;
};

void tst_MessageListView::threadsFromLinks_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("newestFirst");
    QTest::addColumn<QString>("threads");
    QTest::addColumn<QString>("flat");
    QTest::newRow("answers under what they answer")
        << u"1 2>1 3>2 4>1 5"_s << false << u"m1(m2(m3),m4) m5"_s << u"m1 m2 m3 m4 m5"_s;
    // 99 is not in the listing, so 2 moves to the top level, and its own answer 3 still hangs
    // under it.
    QTest::newRow("answer to a missing message starts a thread")
        << u"1 2>99 3>2"_s << false << u"m1 m2(m3)"_s << u"m1 m2 m3"_s;
    // Numbers are matched within an area: message 2 of area 2 does not find message 1 of area 1.
    QTest::newRow("answer in another area is a thread of its own")
        << u"1 2:2>1 3>1"_s << false << u"m1(m3) m2"_s << u"m1 m2 m3"_s;
    // In the loop of 2 and 3 the message listed first becomes the top and the other its answer, so
    // neither disappears.
    QTest::newRow("self-link and loop are cut")
        << u"1>1 2>3 3>2"_s << false << u"m1 m2(m3)"_s << u"m1 m2 m3"_s;
    // m3 is dated 12:02 and m2 12:01, so the thread of m1 sorts after m2: the latest activity
    // comes last in this order.
    QTest::newRow("threads by their newest message")
        << u"1 2 3>1"_s << true << u"m2 m1(m3)"_s << u"m1 m2 m3"_s;
}

void tst_MessageListView::threadsFromLinks() {
    QFETCH(QString, rows);
    QFETCH(bool, newestFirst);
    QFETCH(QString, threads);
    QFETCH(QString, flat);
    MessageListModel model(clock_);
    // The tester listens to the model's signals, so it is attached before the rows are set and
    // checks those changes too.
    QAbstractItemModelTester tester(&model);
    model.setThreading(true, newestFirst ? session::ThreadOrder::NewestMessage
                                         : session::ThreadOrder::FirstMessage);
    model.setRows(parseRows(rows), false);
    QVERIFY(model.isThreaded());
    QCOMPARE(shape(model), threads);
    // Off again, the list is flat in the listing's order.
    model.setThreading(false, session::ThreadOrder::FirstMessage);
    model.setRows(parseRows(rows), false);
    QCOMPARE(shape(model), flat);
}

void tst_MessageListView::collapsedThreadShowsCountAndUnread() {
    MessageListModel model(clock_);
    QAbstractItemModelTester tester(&model);
    model.setUnreadBold(true);
    model.setThreading(true, session::ThreadOrder::FirstMessage);
    // Only 3 is unread, two levels below 1, so the boldness has to travel up through 2.
    model.setRows(parseRows(u"1 2>1 3>2* 4"_s), false);
    const QModelIndex thread = model.index(0, 0);
    const QModelIndex single = model.index(1, 0);
    // The count covers the whole thread, its first message included: 1, 2 and 3.
    QCOMPARE(subjectShown(model, thread), u"m1 (3)"_s);
    QVERIFY(boldShown(model, thread));
    QCOMPARE(subjectShown(model, single), u"m4"_s);
    QVERIFY(!boldShown(model, single));

    // Open, the first message shows itself alone: read, so not bold.
    model.setExpanded(thread, true);
    QCOMPARE(subjectShown(model, thread), u"m1"_s);
    QVERIFY(!boldShown(model, thread));
    const QModelIndex answer = model.index(0, 0, thread);
    // The answer is itself a closed thread of two, so the count and the boldness now show on it.
    QCOMPARE(subjectShown(model, answer), u"m2 (2)"_s);
    QVERIFY(boldShown(model, answer));

    // Marking the unread answer read clears the boldness of every part above it.
    model.setMarkedRead({model.rowOf(1003)}, true);
    QVERIFY(!boldShown(model, answer));
    model.setExpanded(thread, false);
    QVERIFY(!boldShown(model, thread));
    model.setMarkedRead({model.rowOf(1003)}, false);
    QVERIFY(boldShown(model, thread));

    // Listing the area again keeps the thread as the user left it.
    model.setExpanded(thread, true);
    model.setRows(parseRows(u"1 2>1 3>2* 4"_s), false);
    // Open threads are remembered by key, which is how they survive new rows. m2 was never opened,
    // so 1001 stands alone.
    QCOMPARE(model.expandedKeys(), QList<qint64>{1001});
    QCOMPARE(subjectShown(model, model.index(0, 0)), u"m1"_s);
}

void tst_MessageListView::filterKeepsMatchesOrWholeThreads_data() {
    QTest::addColumn<bool>("threaded");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("shown");
    // Odd numbers are from Päivi Mäkelä, even ones from Örjan Åberg.
    QTest::newRow("flat, sender in other case") << false << u"ÖRJAN"_s << u"m2 m4"_s;
    QTest::newRow("flat, subject") << false << u"m3"_s << u"m3"_s;
    QTest::newRow("flat, recipient") << false << u"kaikki"_s << u"m1 m2 m3 m4 m5"_s;
    QTest::newRow("flat, nothing") << false << u"Virtanen"_s << QString();
    // m2 and m4 match; m1 and m3 stay because they share m2's thread, while m5 goes.
    QTest::newRow("threads stay whole") << true << u"örjan"_s << u"m1(m2(m3)) m4"_s;
    QTest::newRow("answer alone keeps its thread") << true << u"m3"_s << u"m1(m2(m3))"_s;
    // A filter of blanks alone hides nothing.
    QTest::newRow("threads, empty filter") << true << u"  "_s << u"m1(m2(m3)) m4 m5"_s;
}

void tst_MessageListView::filterKeepsMatchesOrWholeThreads() {
    QFETCH(bool, threaded);
    QFETCH(QString, filter);
    QFETCH(QString, shown);
    MessageListModel model(clock_);
    QAbstractItemModelTester tester(&model);
    model.setThreading(threaded, session::ThreadOrder::FirstMessage);
    model.setRows(parseRows(u"1 2>1 3>2 4 5"_s), false);
    model.setFilter(filter);
    QCOMPARE(shape(model), shown);
    // Hidden rows have no place in the list; a new listing keeps the filter.
    QCOMPARE(model.indexOfRow(model.rowOf(1005)).isValid(), shown.contains(u"m5"_s));
    model.setRows(parseRows(u"1 2>1 3>2 4 5"_s), false);
    QCOMPARE(shape(model), shown);
    model.setFilter({});
    // Threaded, the top level holds m1, m4 and m5; flat, it holds the five messages.
    QCOMPARE(model.rowCount(), threaded ? 3 : 5);
}

void tst_MessageListView::shownOrderSelectionAndThreadSteps() {
    ui::MessageListView view(clock_);
    MessageListModel& model = *view.listModel();
    model.setThreading(true, session::ThreadOrder::FirstMessage);
    // Makes two threads, m1(m3(m4)) and m2(m5), whose shown order differs from the listing's.
    model.setRows(parseRows(u"1 2 3>1 4>3 5>2"_s), false);
    // Depth first, the closed threads' messages included.
    QCOMPARE(view.keysInShownOrder(), (QList<qint64>{1001, 1003, 1004, 1002, 1005}));
    view.setCurrentIndex(model.index(0, 0));
    QVERIFY(view.hasThread(1));
    QVERIFY(!view.hasThread(-1));

    // Selecting a message inside a closed thread opens it.
    QVERIFY(view.selectKey(1004));
    QCOMPARE(view.currentKey(), 1004);
    QCOMPARE(view.selectedKeys(), QList<qint64>{1004});
    QVERIFY(view.isExpanded(model.indexOfRow(model.rowOf(1001))));
    QVERIFY(view.isExpanded(model.indexOfRow(model.rowOf(1003))));
    QVERIFY(!view.selectKey(4242));

    // "]" from inside a thread goes to the next thread's first message; at the last, no further.
    QVERIFY(view.goToThread(1));
    QCOMPARE(view.currentKey(), 1002);
    QVERIFY(!view.hasThread(1));
    QVERIFY(!view.goToThread(1));
    QVERIFY(view.goToThread(-1));
    QCOMPARE(view.currentKey(), 1001);

    // The filter hides whole threads, and their keys.
    view.setFilter(u"m5"_s);
    // One thread is left, so there is no step in either direction.
    QCOMPARE(view.keysInShownOrder(), (QList<qint64>{1002, 1005}));
    QVERIFY(!view.selectKey(1004));
    QVERIFY(!view.hasThread(1));
    QVERIFY(!view.hasThread(-1));
    view.setFilter({});

    // In the flat list there are no threads to step through.
    model.setThreading(false, session::ThreadOrder::FirstMessage);
    model.setRows(parseRows(u"1 2 3>1"_s), false);
    QCOMPARE(view.keysInShownOrder(), (QList<qint64>{1001, 1002, 1003}));
    view.setCurrentIndex(model.index(0, 0));
    QVERIFY(!view.hasThread(1));
    QVERIFY(!view.goToThread(1));
    QVERIFY(view.selectKey(1003));
    // Rows are counted from 0 in the listing, so key 1003 is row 2.
    QCOMPARE(view.selectedRows(), QList<int>{2});
}

void tst_MessageListView::datesAgainstTheClock_data() {
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("shown");
    // The clock says Wednesday 16.12.2026 9.00.
    QTest::newRow("today") << QDateTime(QDate(2026, 12, 16), QTime(14, 7), Qt::UTC) << u"14:07"_s;
    QTest::newRow("yesterday") << QDateTime(QDate(2026, 12, 15), QTime(8, 5), Qt::UTC)
                               << u"ti 08:05"_s;
    QTest::newRow("six days ago") << QDateTime(QDate(2026, 12, 10), QTime(23, 59), Qt::UTC)
                                  << u"to 23:59"_s;
    // Seven days back falls on the same weekday as today, where a weekday name would be ambiguous,
    // so the full date is shown.
    QTest::newRow("a week ago") << QDateTime(QDate(2026, 12, 9), QTime(0, 0), Qt::UTC)
                                << u"9.12.2026 00:00"_s;
    QTest::newRow("no date") << QDateTime() << QString();
}

void tst_MessageListView::datesAgainstTheClock() {
    QFETCH(QDateTime, date);
    QFETCH(QString, shown);
    MessageListModel model(clock_);
    QList<MessageRow> rows = parseRows(u"1"_s);
    rows[0].date = date;
    model.setRows(rows, false);
    QCOMPARE(model.data(model.index(0, MessageListModel::Date), Qt::DisplayRole).toString(), shown);
}

// The Q_OBJECT class is declared in this source file, so moc's output has to be included here,
// after the class.
QTEST_MAIN(tst_MessageListView)
#include "tst_MessageListView.moc"
