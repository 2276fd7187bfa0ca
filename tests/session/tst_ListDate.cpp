#include "session/ListDate.h"

#include <QTest>

using namespace rilo::session;
using namespace Qt::StringLiterals;

class tst_ListDate : public QObject {
    Q_OBJECT

private slots:
    void dates_data();
    void dates();
};

void tst_ListDate::dates_data() {
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("text");
    // Now is Wednesday 16.12.2026 at 13:30.
    const QDate today(2026, 12, 16);
    QTest::newRow("today") << QDateTime(today, QTime(9, 5)) << u"09:05"_s;
    QTest::newRow("later today") << QDateTime(today, QTime(23, 59)) << u"23:59"_s;
    QTest::newRow("yesterday") << QDateTime(today.addDays(-1), QTime(14, 7)) << u"ti 14:07"_s;
    QTest::newRow("six days ago") << QDateTime(today.addDays(-6), QTime(8, 0)) << u"to 08:00"_s;
    QTest::newRow("a week ago") << QDateTime(today.addDays(-7), QTime(8, 0))
                                << u"9.12.2026 08:00"_s;
    QTest::newRow("old") << QDateTime(QDate(1999, 5, 3), QTime(14, 7)) << u"3.5.1999 14:07"_s;
    QTest::newRow("tomorrow") << QDateTime(today.addDays(1), QTime(1, 0)) << u"17.12.2026 01:00"_s;
    QTest::newRow("no date") << QDateTime() << QString();
}

void tst_ListDate::dates() {
    QFETCH(QDateTime, date);
    QFETCH(QString, text);
    QCOMPARE(listDate(date, QDateTime(QDate(2026, 12, 16), QTime(13, 30))), text);
}

QTEST_APPLESS_MAIN(tst_ListDate)
#include "tst_ListDate.moc"
