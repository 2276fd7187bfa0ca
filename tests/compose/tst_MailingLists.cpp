#include "compose/MailingLists.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

store::ContactRecord list(const QString& name, const QString& members) {
    store::ContactRecord r;
    r.type = store::ContactRecord::MailingList;
    r.bbs = u" "_s;
    r.name = name;
    r.members = members;
    return r;
}

store::ContactRecord person(const QString& name) {
    store::ContactRecord r;
    r.bbs = u"Alpha;"_s;
    r.name = name;
    return r;
}

} // namespace

class tst_MailingLists : public QObject {
    Q_OBJECT

private slots:
    void expand_data();
    void expand();
};

void tst_MailingLists::expand_data() {
    QTest::addColumn<QString>("recipients");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no list, text kept") << u"Matti;Pekka"_s << u"Matti;Pekka"_s;
    QTest::newRow("everybody") << u"(kaikki)"_s << u"(kaikki)"_s;
    QTest::newRow("a person is no list") << u"Tiimi-Matti"_s << u"Tiimi-Matti"_s;
    QTest::newRow("list") << u"Tiimi"_s << u"Matti; Maija"_s;
    QTest::newRow("case ignored") << u"TIIMI"_s << u"Matti; Maija"_s;
    QTest::newRow("part of a name") << u"Tiim"_s << u"Tiim"_s;
    QTest::newRow("nested and self") << u"Kaikki"_s << u"Matti; Maija; Pekka"_s;
    QTest::newRow("mutual loop") << u"Silmukka1"_s << u"A; B"_s;
    QTest::newRow("beside a name") << u"Pekka; Tiimi"_s << u"Pekka; Matti; Maija"_s;
    QTest::newRow("no name twice") << u"Tiimi; Kaikki"_s << u"Matti; Maija; Pekka"_s;
}

void tst_MailingLists::expand() {
    QFETCH(QString, recipients);
    QFETCH(QString, expected);
    const compose::MailingLists lists({
        person(u"Tiimi-Matti"_s),
        list(u"Tiimi"_s, u"Matti;Maija"_s),
        list(u"Kaikki"_s, u"Tiimi;Pekka;Kaikki"_s),
        list(u"Silmukka1"_s, u"A;Silmukka2"_s),
        list(u"Silmukka2"_s, u"B;Silmukka1"_s),
    });
    QCOMPARE(lists.expand(recipients), expected);
}

QTEST_APPLESS_MAIN(tst_MailingLists)
#include "tst_MailingLists.moc"
