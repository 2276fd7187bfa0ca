#include "session/SortOrder.h"

#include <QTest>

using rilo::session::SortOrder;
using namespace Qt::StringLiterals;

class tst_SortOrder : public QObject {
    Q_OBJECT

private slots:
    void fromSetting_data();
    void fromSetting();
    void storedForms_data();
    void storedForms();
};

void tst_SortOrder::fromSetting_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("ascending");

    QTest::newRow("default") << u"Nbr ASC"_s << 4 << true;
    QTest::newRow("date descending") << u"Date DESC"_s << 3 << false;
    QTest::newRow("sender descending") << u"From DESC, Date DESC"_s << 1 << false;
    QTest::newRow("recipient") << u"To ASC, Date ASC"_s << 2 << true;
    QTest::newRow("leading word decides") << u"Subj ASC, Date ASC"_s << 0 << true;
    QTest::newRow("unknown word") << u"Koko DESC"_s << 0 << false;
    QTest::newRow("empty") << QString() << 0 << false;
}

void tst_SortOrder::fromSetting() {
    QFETCH(QString, stored);
    QFETCH(int, item);
    QFETCH(bool, ascending);
    const SortOrder order = SortOrder::fromSetting(stored);
    QCOMPARE(order.item, item);
    QCOMPARE(order.ascending, ascending);
}

void tst_SortOrder::storedForms_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("orderBy");

    QTest::newRow("subject asc") << 0 << true << u"Subj ASC, Date ASC"_s
                                 << uR"("Subj" COLLATE FINNISH ASC, "Date" ASC)"_s;
    QTest::newRow("subject desc") << 0 << false << u"Subj DESC, Date DESC"_s
                                  << uR"("Subj" COLLATE FINNISH DESC, "Date" DESC)"_s;
    QTest::newRow("sender asc") << 1 << true << u"From ASC, Date ASC"_s
                                << uR"("From" COLLATE FINNISH ASC, "Date" ASC)"_s;
    QTest::newRow("sender desc") << 1 << false << u"From DESC, Date DESC"_s
                                 << uR"("From" COLLATE FINNISH DESC, "Date" DESC)"_s;
    QTest::newRow("recipient asc")
        << 2 << true << u"To ASC, Date ASC"_s << uR"("To" COLLATE FINNISH ASC, "Date" ASC)"_s;
    QTest::newRow("recipient desc")
        << 2 << false << u"To DESC, Date DESC"_s << uR"("To" COLLATE FINNISH DESC, "Date" DESC)"_s;
    QTest::newRow("date asc") << 3 << true << u"Date ASC"_s << uR"("Date" ASC)"_s;
    QTest::newRow("date desc") << 3 << false << u"Date DESC"_s << uR"("Date" DESC)"_s;
    QTest::newRow("number asc") << 4 << true << u"Nbr ASC"_s << uR"("Nbr" ASC)"_s;
    QTest::newRow("number desc") << 4 << false << u"Nbr DESC"_s << uR"("Nbr" DESC)"_s;
}

void tst_SortOrder::storedForms() {
    QFETCH(int, item);
    QFETCH(bool, ascending);
    QFETCH(QString, stored);
    QFETCH(QString, orderBy);
    const SortOrder order{item, ascending};
    QCOMPARE(order.toSetting(), stored);
    QCOMPARE(order.orderBy(), orderBy);
    QCOMPARE(SortOrder::fromSetting(stored), order);
}

QTEST_GUILESS_MAIN(tst_SortOrder)
#include "tst_SortOrder.moc"
