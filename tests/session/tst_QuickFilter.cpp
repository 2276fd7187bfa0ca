#include "session/QuickFilter.h"

#include <QTest>

using namespace rilo::session;
using namespace Qt::StringLiterals;

class tst_QuickFilter : public QObject {
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
};

void tst_QuickFilter::matches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");
    // The row: from "Päivi Mäkelä", to "Örjan Åberg", subject "Re: BBS-ilta Äänekoskella".
    QTest::newRow("empty keeps all") << QString() << true;
    QTest::newRow("blanks keep all") << u"   "_s << true;
    QTest::newRow("sender, other case") << u"PÄIVI"_s << true;
    QTest::newRow("recipient, Å and Ö folded") << u"örjan åb"_s << true;
    QTest::newRow("inside the subject") << u"bbs-ILTA"_s << true;
    QTest::newRow("a with dots is not a") << u"aanekoski"_s << false;
    QTest::newRow("not in any field") << u"Virtanen"_s << false;
    QTest::newRow("not across fields") << u"Mäkelä Örjan"_s << false;
}

void tst_QuickFilter::matches() {
    QFETCH(QString, text);
    QFETCH(bool, kept);
    MessageRow row;
    row.from = u"Päivi Mäkelä"_s;
    row.to = u"Örjan Åberg"_s;
    row.subj = u"Re: BBS-ilta Äänekoskella"_s;
    QCOMPARE(QuickFilter(text).matches(row), kept);
}

QTEST_APPLESS_MAIN(tst_QuickFilter)
#include "tst_QuickFilter.moc"
