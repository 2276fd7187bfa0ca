#include "store/Cp437.h"
#include "store/TextHelpers.h"

#include <QTest>

using namespace rilo::store;
using namespace Qt::StringLiterals;

class tst_TextHelpers : public QObject {
    Q_OBJECT

private slots:
    void normalizeName_data();
    void normalizeName();
    void splitList_data();
    void splitList();
    void splitFirst();
    void splitFirstWithoutSeparator();
    void countOccurrencesOverlaps();
    void replaceAllDoesNotRescan();
    void cp437RoundTripsEveryByte();
    void cp437KnownCharacters();
    void convertCharsetDirections();
};

void tst_TextHelpers::normalizeName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lower") << u"matti meikäläinen"_s << u"Matti Meikäläinen"_s;
    QTest::newRow("upper with hyphen") << u"ÄKE-PEKKA ÖHMAN"_s << u"Äke-Pekka Öhman"_s;
    QTest::newRow("all") << u"ALL"_s << u"(kaikki)"_s;
    QTest::newRow("kaikille") << u"kaikille"_s << u"(kaikki)"_s;
    QTest::newRow("kaikki padded") << u"  Kaikki "_s << u"(kaikki)"_s;
    QTest::newRow("address") << u"foo@bar.fi"_s << u"foo@bar.fi"_s;
    QTest::newRow("address upper") << u" Foo@Bar.FI "_s << u"foo@bar.fi"_s;
    QTest::newRow("separators") << u"a+b&c/d\\e f"_s << u"A+B&C/D\\E F"_s;
    QTest::newRow("trimmed") << u"  sysop  "_s << u"Sysop"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_TextHelpers::normalizeName() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(rilo::store::normalizeName(name), expected);
}

void tst_TextHelpers::splitList_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("spaces") << u"a; b ;c "_s << QStringList{u"a"_s, u"b "_s, u"c"_s};
    QTest::newRow("trailing separator") << u"a;"_s << QStringList{u"a"_s, QString()};
    QTest::newRow("no separator kept whole") << u" a b "_s << QStringList{u" a b "_s};
    QTest::newRow("first entry keeps spaces") << u" a; b"_s << QStringList{u" a"_s, u"b"_s};
    QTest::newRow("area entry") << u"12;Yleinen;71"_s
                                << QStringList{u"12"_s, u"Yleinen"_s, u"71"_s};
}

void tst_TextHelpers::splitList() {
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(rilo::store::splitList(text), expected);
}

void tst_TextHelpers::splitFirst() {
    QString text = u"#1234  5: Yleinen  05-Mar-99"_s;
    QCOMPARE(rilo::store::splitFirst(text, u"#"), QString());
    QCOMPARE(rilo::store::splitFirst(text, u"  "), u"1234"_s);
    QCOMPARE(text, u"5: Yleinen  05-Mar-99"_s);
}

void tst_TextHelpers::splitFirstWithoutSeparator() {
    QString text = u"abc"_s;
    bool found = true;
    QCOMPARE(rilo::store::splitFirst(text, u"/", &found), u"abc"_s);
    QVERIFY(!found);
    QVERIFY(text.isEmpty());
}

void tst_TextHelpers::countOccurrencesOverlaps() {
    QCOMPARE(countOccurrences(u"aaaa", u"aa"), 3);
    QCOMPARE(countOccurrences(u"a\x02"
                              "b\x02",
                              u"\x02"),
             2);
    QCOMPARE(countOccurrences(u"abc", u"x"), 0);
    QCOMPARE(countOccurrences(u"abc", u""), 0);
}

void tst_TextHelpers::replaceAllDoesNotRescan() {
    QCOMPARE(replaceAll(u"aXa"_s, u"a", u"aa"), u"aaXaa"_s);
    QCOMPARE(replaceAll(u"@TAG@ @tag@"_s, u"@TAG@", u"@TAG@x"), u"@TAG@x @tag@"_s);
    QCOMPARE(replaceAll(u"abc"_s, u"", u"x"), u"abc"_s);
}

void tst_TextHelpers::cp437RoundTripsEveryByte() {
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString text = cp437::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(cp437::encode(text), all);
    // Through the text-to-text form as well.
    const QString ibm = QString::fromLatin1(all);
    QCOMPARE(convertCharset(convertCharset(ibm, FromIbm), ToIbm), ibm);
}

void tst_TextHelpers::cp437KnownCharacters() {
    QCOMPARE(cp437::decode("\x84\x86\x94\x8E\x8F\x99"), u"äåöÄÅÖ"_s);
    QCOMPARE(cp437::decode("\xC9\xCD\xBB"), u"╔═╗"_s);
    QCOMPARE(cp437::encode(u"äö€x"), QByteArray("\x84\x94?x"));
    // Control bytes stay control bytes: line ends, Ctrl-Z and ANSI escapes survive.
    QCOMPARE(cp437::decode("\r\n\x1a\x1b"), u"\r\n\x1a\x1b"_s);
}

void tst_TextHelpers::convertCharsetDirections() {
    QCOMPARE(convertCharset(u"Äke"_s, ToIbm), QString::fromLatin1("\x8E"
                                                                  "ke"));
    QCOMPARE(convertCharset(QString::fromLatin1("\x8E"
                                                "ke"),
                            FromIbm),
             u"Äke"_s);
    QCOMPARE(convertCharset(u"abc"_s, 2), QString());
    QCOMPARE(convertCharset(u"abc"_s, -1), QString());
}

QTEST_APPLESS_MAIN(tst_TextHelpers)
#include "tst_TextHelpers.moc"
