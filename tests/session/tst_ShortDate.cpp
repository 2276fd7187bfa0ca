#include "session/ShortDate.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

// Typed dates in the Finnish short form.
class tst_ShortDate : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void writesTheFinnishShortForm();
};

void tst_ShortDate::reads_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");

    QTest::newRow("short form") << u"15.12.2026"_s << QDate(2026, 12, 15);
    QTest::newRow("leading zeros, blanks") << u" 01.02.2026 "_s << QDate(2026, 2, 1);
    QTest::newRow("two-digit year 79") << u"1.1.79"_s << QDate(2079, 1, 1);
    QTest::newRow("two-digit year 80") << u"1.1.80"_s << QDate(1980, 1, 1);
    QTest::newRow("no such day") << u"31.2.2026"_s << QDate();
    QTest::newRow("three-digit year") << u"1.1.202"_s << QDate();
    QTest::newRow("not a date") << u"eilen"_s << QDate();
    QTest::newRow("empty") << QString() << QDate();
}

void tst_ShortDate::reads() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(session::readShortDate(text).value_or(QDate()), date);
}

void tst_ShortDate::writesTheFinnishShortForm() {
    QCOMPARE(session::shortDate(QDate(2026, 2, 3)), u"3.2.2026"_s);
    QCOMPARE(session::readShortDate(session::shortDate(QDate(2026, 12, 15))),
             std::optional<QDate>(QDate(2026, 12, 15)));
}

QTEST_APPLESS_MAIN(tst_ShortDate)
#include "tst_ShortDate.moc"
