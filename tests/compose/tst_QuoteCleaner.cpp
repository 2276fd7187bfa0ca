#include "compose/QuoteCleaner.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

class tst_QuoteCleaner : public QObject {
    Q_OBJECT

private slots:
    void clean_data();
    void clean();
};

void tst_QuoteCleaner::clean_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    const QString text = u"Hei kaikki.\r\n\r\nNähdään.\r\n"_s;

    // What the answered message's software put at its end goes, with the blank lines before it.
    QTest::newRow("tear line alone") << text + u"\r\n---\r\n"_s << text;
    QTest::newRow("tear line with a program name")
        << text + u"--- MultiMail/Win32 v0.49\r\n"_s << text;
    QTest::newRow("tear and origin lines")
        << text + u"\r\n--- GoldED+/LNX 1.1.5\r\n * Origin: Kaamos BBS (2:222/1)\r\n"_s << text;
    QTest::newRow("Synchronet signature, no final line break")
        << text + u"---\r\n \u25A0 Synchronet \u25A0 Vertrauen \u25A0 Home of Synchronet"_s << text;
    QTest::newRow("signature with thorns, blank lines after it")
        << text + u" \u00FE Synchronet \u00FE Stepping Stone BBS\r\n\r\n\r\n"_s << text;
    QTest::newRow("origin, SEEN-BY and path kludge")
        << text + u" * Origin: X (1:2/3)\r\nSEEN-BY: 1/2 3/4\r\n\u0001PATH: 1/2\r\n"_s << text;
    QTest::newRow("kludge lines inside the text")
        << u"Hei\r\n\u0001MSGID: 1:2/3 abc\r\nmaailma\r\n"_s << u"Hei\r\nmaailma\r\n"_s;
    QTest::newRow("PCBoard and network lines left at the start")
        << u"\u00A0@TO     :MATTI MEIKÄLÄINEN PITKÄLLÄ NIMELLÄ\r\n@MSGID: <1@bbs>\r\n"_s + text
        << text;

    // Look-alikes inside the text stay, and so does everything else, exactly.
    QTest::newRow("a rule of dashes between paragraphs")
        << u"Alku\r\n---\r\nLoppu\r\n"_s << u"Alku\r\n---\r\nLoppu\r\n"_s;
    QTest::newRow("a longer rule at the end") << text + u"-----\r\n"_s << text + u"-----\r\n"_s;
    QTest::newRow("dashes with a word glued on")
        << text + u"---kuten sanoin\r\n"_s << text + u"---kuten sanoin\r\n"_s;
    QTest::newRow("a quoted origin line") << u"> * Origin: Kaamos BBS\r\nOlen samaa mieltä.\r\n"_s
                                          << u"> * Origin: Kaamos BBS\r\nOlen samaa mieltä.\r\n"_s;
    QTest::newRow("signature and tear line in the middle")
        << u"---\r\n \u25A0 Synchronet \u25A0 X\r\nJälkikirjoitus\r\n"_s
        << u"---\r\n \u25A0 Synchronet \u25A0 X\r\nJälkikirjoitus\r\n"_s;
    QTest::newRow("the word Origin in a sentence")
        << u"* Origin: tuntematon, sanoi hän\r\nja jatkoi.\r\n"_s
        << u"* Origin: tuntematon, sanoi hän\r\nja jatkoi.\r\n"_s;
    QTest::newRow("a line addressed to someone at the start")
        << u"@Matti: totta.\r\n"_s << u"@Matti: totta.\r\n"_s;
    QTest::newRow("blank lines at the end without a trailer")
        << u"a\r\n\r\n\r\n"_s << u"a\r\n\r\n\r\n"_s;
    QTest::newRow("no final line break, nothing to take") << u"a\r\nb"_s << u"a\r\nb"_s;
}

void tst_QuoteCleaner::clean() {
    QFETCH(QString, body);
    QFETCH(QString, expected);
    QCOMPARE(compose::QuoteCleaner::clean(body), expected);
}

QTEST_GUILESS_MAIN(tst_QuoteCleaner)
#include "tst_QuoteCleaner.moc"
