#include "store/AnsiText.h"

#include <QTest>

using namespace rilo::store;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(rilo::store::AnsiRun)

namespace {

const QString E = u"\x1b"_s;

AnsiStyle style(int foreground, int background = -1, bool bright = false, bool reverse = false) {
    return {foreground, background, bright, reverse};
}

} // namespace

class tst_AnsiText : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void plainTextOfPlainBodyIsUnchanged();
};

void tst_AnsiText::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<AnsiRun>>("runs");

    QTest::newRow("no escapes") << u"Hei\r\nmaailma"_s << QList<AnsiRun>{{u"Hei\r\nmaailma"_s, {}}};
    QTest::newRow("colour and reset")
        << (u"a"_s + E + u"[32mvihreä"_s + E + u"[0mb"_s)
        << QList<AnsiRun>{{u"a"_s, {}}, {u"vihreä"_s, style(2)}, {u"b"_s, {}}};
    QTest::newRow("bright, background, several codes")
        << (E + u"[1;33;44mX"_s + E + u"[22mY"_s)
        << QList<AnsiRun>{{u"X"_s, style(3, 4, true)}, {u"Y"_s, style(3, 4)}};
    QTest::newRow("empty parameter resets")
        << (E + u"[31mA"_s + E + u"[mB"_s) << QList<AnsiRun>{{u"A"_s, style(1)}, {u"B"_s, {}}};
    QTest::newRow("reverse and high-intensity colour")
        << (E + u"[7mR"_s + E + u"[27;95mM"_s)
        << QList<AnsiRun>{{u"R"_s, style(-1, -1, false, true)}, {u"M"_s, style(5, -1, true)}};
    QTest::newRow("cursor forward and erase as blanks")
        << (u"a"_s + E + u"[5Cb"_s + E + u"[Cc"_s + E + u"[2Xd"_s)
        << QList<AnsiRun>{{u"a     b c  d"_s, {}}};
    QTest::newRow("other sequences dropped")
        << (E + u"[2J"_s + E + u"[1;1H"_s + E + u"[?7hA"_s + E + u"[KB"_s + E + u"7C"_s)
        << QList<AnsiRun>{{u"ABC"_s, {}}};
    QTest::newRow("broken sequence at the end")
        << (u"loppu"_s + E + u"[1;3"_s) << QList<AnsiRun>{{u"loppu"_s, {}}};
    QTest::newRow("lone escape at the end") << (u"loppu"_s + E) << QList<AnsiRun>{{u"loppu"_s, {}}};
    QTest::newRow("sequence split across a line end")
        << (u"a"_s + E + u"[1;3\r\n2mb"_s)
        << QList<AnsiRun>{{u"a\r\n"_s, {}}, {u"b"_s, style(2, -1, true)}};
    QTest::newRow("sequence broken by a character that ends it")
        << (E + u"[3\tx"_s) << QList<AnsiRun>{{u"\tx"_s, {}}};
    QTest::newRow("box drawing kept") << (E + u"[36m╔═╗"_s) << QList<AnsiRun>{{u"╔═╗"_s, style(6)}};
    QTest::newRow("same style merges")
        << (E + u"[31mA"_s + E + u"[31mB"_s) << QList<AnsiRun>{{u"AB"_s, style(1)}};
}

void tst_AnsiText::parse() {
    QFETCH(QString, text);
    QFETCH(QList<AnsiRun>, runs);
    const QList<AnsiRun> parsed = ansi::parse(text);
    QCOMPARE(parsed.size(), runs.size());
    QCOMPARE(parsed, runs);
    QString plain;
    for (const AnsiRun& run : runs)
        plain += run.text;
    QCOMPARE(ansi::plainText(text), plain);
    QVERIFY(!ansi::hasEscapes(ansi::plainText(text)));
}

void tst_AnsiText::plainTextOfPlainBodyIsUnchanged() {
    const QString body = u"Ei värejä.\r\n> lainaus\r\n"_s;
    QCOMPARE(ansi::plainText(body), body);
    QVERIFY(ansi::parse(QString()).isEmpty());
}

QTEST_GUILESS_MAIN(tst_AnsiText)
#include "tst_AnsiText.moc"
