#include "session/AreaLabels.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

// Names shared as in real packets, one of them in other letter case.
const QList<store::AreaRecord> kAreas{{0, u"Entertain"_s, 1004, 71},
                                      {0, u"Yleinen"_s, 1, 71},
                                      {0, u"ENTERTAIN"_s, 2003, 71},
                                      {0, QString(), 7, 71},
                                      {0, u"2003"_s, 5, 71}};

QList<int> numbers(const QList<store::AreaRecord>& areas) {
    QList<int> result;
    for (const store::AreaRecord& area : areas)
        result.append(area.nbr);
    return result;
}

} // namespace

class tst_AreaLabels : public QObject {
    Q_OBJECT

private slots:
    void label_data();
    void label();
    void find_data();
    void find();
};

void tst_AreaLabels::label_data() {
    QTest::addColumn<int>("nbr");
    QTest::addColumn<QString>("label");
    QTest::newRow("own name") << 1 << u"Yleinen"_s;
    QTest::newRow("shared name") << 1004 << u"Entertain (1004)"_s;
    QTest::newRow("shared in other case") << 2003 << u"ENTERTAIN (2003)"_s;
    QTest::newRow("no name") << 7 << u"Alue 7"_s;
    QTest::newRow("unknown number") << 42 << u"42"_s;
}

void tst_AreaLabels::label() {
    QFETCH(int, nbr);
    QTEST(session::AreaLabels(kAreas).label(nbr), "label");
}

void tst_AreaLabels::find_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("found");
    QTest::newRow("a number before a name") << u"2003"_s << QList<int>{2003};
    QTest::newRow("a number names its area") << u"5"_s << QList<int>{5};
    QTest::newRow("own name, other case") << u"yleinen"_s << QList<int>{1};
    QTest::newRow("shared name: every area of it") << u"entertain"_s << QList<int>{1004, 2003};
    QTest::newRow("label") << u"Entertain (2003)"_s << QList<int>{2003};
    QTest::newRow("unknown") << u"Debate"_s << QList<int>();
}

void tst_AreaLabels::find() {
    QFETCH(QString, text);
    QTEST(numbers(session::AreaLabels(kAreas).find(text)), "found");
}

QTEST_GUILESS_MAIN(tst_AreaLabels)
#include "tst_AreaLabels.moc"
