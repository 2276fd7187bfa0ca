#include "store/CaselessSearch.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

// Plain substring search with letter case ignored, over UTF-8 as the session stores text.
class tst_CaselessSearch : public QObject {
    Q_OBJECT

private slots:
    void finds_data();
    void finds();
    void invalidBytesMatchNothing();
};

void tst_CaselessSearch::finds_data() {
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    QTest::newRow("other case") << u"modeemi"_s << u"Uusi MODEEMI tuli"_s << true;
    QTest::newRow("å ä ö fold") << u"ÄÄKKÖSET Å"_s << u"ääkköset å"_s << true;
    QTest::newRow("ä is not a") << u"ä"_s << u"Aa"_s << false;
    QTest::newRow("Kelvin sign folds to k") << u"kello"_s << u"\u212Aello"_s << true;
    QTest::newRow("empty needle") << QString() << u"mitä vain"_s << true;
    QTest::newRow("needle longer than text") << u"kissat"_s << u"kissa"_s << false;
    QTest::newRow("at the very end") << u"loppu"_s << u"0123456789abcdef0123456789LOPPU"_s << true;
    // The two bytes of ä straddle the first sixteen-byte block.
    QTest::newRow("across a block") << u"Äiti"_s << u"xxxxxxxxxxxxxxxäiti"_s << true;
    QTest::newRow("late start after false starts")
        << u"kkx"_s << u"kkkkkkkkkkkkkkkkkkkkkkkkKKX"_s << true;
    QTest::newRow("percent is literal") << u"50%"_s << u"Ale 500 euroa"_s << false;
    QTest::newRow("percent found") << u"50%"_s << u"Ale 50% kaikesta"_s << true;
    QTest::newRow("star is literal") << u"a*b"_s << u"axxb"_s << false;
    QTest::newRow("question mark is literal") << u"a?b"_s << u"axb a?b"_s << true;
    QTest::newRow("apostrophe") << u"o'brien"_s << u"Terveisin O'Brien"_s << true;
    QTest::newRow("outside the BMP") << u"\U0001F600x"_s << u"ab\U0001F600X"_s << true;
}

void tst_CaselessSearch::finds() {
    QFETCH(QString, needle);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QCOMPARE(store::CaselessSearch(needle).foundIn(text), found);
}

void tst_CaselessSearch::invalidBytesMatchNothing() {
    const store::CaselessSearch search(u"ä"_s);
    // A lone lead byte at the end, a stray continuation byte, a cut sequence: none is "ä" and
    // none is read past the end.
    const QByteArray bad("abc\xC3", 4);
    QVERIFY(!search.foundIn(bad.constData(), bad.size()));
    const QByteArray stray("\xA4\xC3\x41\xC3", 4);
    QVERIFY(!search.foundIn(stray.constData(), stray.size()));
    const QByteArray good("\xFF\xC3\xA4", 3);
    QVERIFY(search.foundIn(good.constData(), good.size()));
}

QTEST_APPLESS_MAIN(tst_CaselessSearch)
#include "tst_CaselessSearch.moc"
