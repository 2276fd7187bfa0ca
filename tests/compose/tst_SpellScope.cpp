#include "compose/SpellScope.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

class tst_SpellScope : public QObject {
    Q_OBJECT

private slots:
    void checkedLines_data();
    void checkedLines();
};

void tst_SpellScope::checkedLines_data() {
    QTest::addColumn<QString>("text");
    // One character a line: 1 checked, 0 left alone.
    QTest::addColumn<QString>("expected");

    QTest::newRow("own text") << u"Hei!\n\nTerveisin Matti"_s << u"111"_s;
    QTest::newRow("quoted lines")
        << u"> lainaus\nMO> lainaus\n  (> lainaus\n> > syvempi\noma vastaus"_s << u"00001"_s;
    QTest::newRow("a '>' further in is text") << u"a -> b\nsanoin: >tämä"_s << u"11"_s;
    QTest::newRow("quote header from the template")
        << u" * Alkuperäisen viestin vastaanottaja oli Mati Meikalainen\nteksti"_s << u"01"_s;
    QTest::newRow("header look-alike with other words")
        << u" * Alkuperäinen viesti oli pitkä\n"_s << u"11"_s;
    QTest::newRow("forward header")
        << u"Välitetty viesti (alk. Mati -> Pekka)\n\n> teksti"_s << u"010"_s;
    QTest::newRow("tagline and banner")
        << u"teksti\n___rilo 1.0.0 [qwk]\n...Tagliini jossa vrihe"_s << u"100"_s;
    QTest::newRow("UU block, text after it")
        << u"katso liite\nbegin 644 kuva.png\nM9V]O9&%Y\n`\nend\nterveisin"_s << u"100001"_s;
    QTest::newRow("Base64 block") << u"begin-base64 644 a.txt\naGVpIG1hYWlsbWE=\n====\nloppu"_s
                                  << u"0001"_s;
    QTest::newRow("later part of a split file runs to the end")
        << u"section 2 of 3 of file iso.zip\nMabc\nMdef"_s << u"000"_s;
    QTest::newRow("begin as a word") << u"begin again\nbegin 64 x"_s << u"11"_s;
}

void tst_SpellScope::checkedLines() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const compose::SpellScope scope(u" * Alkuperäisen viestin vastaanottaja oli @TO@@CR@"_s);
    QString got;
    for (const bool checked : scope.checkedLines(text))
        got += checked ? u'1' : u'0';
    QCOMPARE(got, expected);
}

QTEST_GUILESS_MAIN(tst_SpellScope)
#include "tst_SpellScope.moc"
