#include "import/QwkHeadersFile.h"
#include "import/QwkMessageDecoder.h"

#include <QTest>

using namespace rilo::importer;
using namespace Qt::StringLiterals;

// The import decodes most texts and header fields straight from code page 437 to UTF-8 and cuts
// header lines out of the bytes; the results must be exactly those of decoding to UTF-16 first.
class tst_QwkTextDecoding : public QObject {
    Q_OBJECT

private slots:
    void utf8MatchesDecodedText_data();
    void utf8MatchesDecodedText();
    void utf8MatchesDecodedHeader_data();
    void utf8MatchesDecodedHeader();
    void everyByteInNames();
};

namespace {

struct HeaderFields {
    QByteArray to = "ALL";
    QByteArray from = "MATTI";
    QByteArray date = "03-05-99";
    QByteArray time = "14:07";
};

QByteArray header(const QByteArray& subject, const HeaderFields& fields = {}) {
    QByteArray h(128, ' ');
    h[0] = ' ';
    h.replace(1, 1, "7");
    h.replace(8, 8, fields.date.leftJustified(8, ' ', true));
    h.replace(16, 5, fields.time.leftJustified(5, ' ', true));
    h.replace(21, 25, fields.to.leftJustified(25, ' ', true));
    h.replace(46, 25, fields.from.leftJustified(25, ' ', true));
    h.replace(71, 25, subject.leftJustified(25, ' ', true));
    h.replace(116, 1, "2");
    h[123] = 1;
    h[124] = 0;
    return h;
}

QByteArray extended(const char* tag, const QByteArray& value) {
    return QByteArray("\xFF") + tag + value.leftJustified(60, ' ') + "N";
}

} // namespace

void tst_QwkTextDecoding::utf8MatchesDecodedText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("subject");
    QByteArray every;
    for (int b = 1; b < 256; ++b)
        every.append(char(b));
    QTest::newRow("plain") << QByteArray("Hei\xE3\xE3Toinen rivi\xE3") << QByteArray("Testi");
    QTest::newRow("every byte") << every << QByteArray("Testi");
    QTest::newRow("padding") << QByteArray("Hei\xE3   \0\0  ", 11) << QByteArray("Re: vastaus");
    QTest::newRow("only padding") << QByteArray("    ") << QByteArray("");
    QTest::newRow("empty") << QByteArray() << QByteArray("Testi");
    QTest::newRow("extended lines")
        << extended("@FROM   :", "Matti Meik\x84l\x84inen") + "\xE3" +
               extended("@SUBJECT:", "Pitk\x84 aihe joka ei mahdu") + "\r\n" +
               extended("@UFOLLOW:", " ja jatkuu") + "\xE3Teksti\xE3"
        << QByteArray("Pitk\x84 aihe");
    QTest::newRow("line end byte before a tag")
        << "Ensin\xE3" + extended("@TO     :", "Liisa").mid(1) + "\xE3Loppu" << QByteArray("X");
    QTest::newRow("tag at the end without line end")
        << "Teksti\xE3" + extended("@SUBJECT:", "Viimeinen") << QByteArray("X");
    QTest::newRow("value longer than its field")
        << extended("@SUBJECT:", QByteArray(70, 'a')) + "\xE3" << QByteArray("X");
    QTest::newRow("value padded with code page 437 spaces")
        << extended("@FROM   :", "\xFF Nimi \xFF") + "\r\x0A" << QByteArray("X");
    QTest::newRow("return receipt") << extended("@ACKRR  :", "Luettu") + "\xE3" << QByteArray("X");
    QTest::newRow("lone at sign") << QByteArray("@") << QByteArray("X");
    QTest::newRow("at sign in text") << QByteArray("matti@example.fi\xE3") << QByteArray("X");
    QTest::newRow("QWKE lines, line end byte")
        << QByteArray("To: Pitk\x84 Vastaanottajan Nimi\xE3"
                      "From: L\x84hett\x84j\x84\xE3Subject: Aihe  \xE3\xE3Teksti")
        << QByteArray("Aihe");
    QTest::newRow("QWKE lines, CR LF and CR")
        << QByteArray("Subject: Ensimm\x84inen\r\nTo: Toinen\rTeksti\r\nSubject: ei otsikko")
        << QByteArray("Aihe");
    QTest::newRow("QWKE line then CR then line end byte")
        << QByteArray("From: X\r\xE3Teksti") << QByteArray("Aihe");
    QTest::newRow("QWKE and extended lines")
        << "Subject: Pitk\x84 QWKE-aihe\xE3" + extended("@SUBJECT:", "Lyhyempi") + "\xE3Teksti"
        << QByteArray("Aihe");
    QTest::newRow("QWKE lines lengthening the header fields")
        << QByteArray("To: All of you\xE3"
                      "From: Matti Meik\x84l\x84inen\xE3Subject: aihe ja lis\x84\xE3Teksti")
        << QByteArray("Aihe");
    QTest::newRow("QWKE tag alone") << QByteArray("To:") << QByteArray("Aihe");
}

namespace {

void compareRoutes(const QByteArray& h, const QByteArray& text) {
    for (const bool keepRe : {false, true}) {
        for (const bool qwkePacket : {false, true}) {
            const QwkMessageDecoder decoder(keepRe, qwkePacket);
            const rilo::store::MessageRecord expected = decoder.decode(h, text);
            const rilo::store::EncodedMessage encoded = decoder.decodeUtf8(h, text);
            QCOMPARE(QString::fromUtf8(encoded.body), expected.body);
            QCOMPARE(QString::fromUtf8(encoded.from), expected.from);
            QCOMPARE(QString::fromUtf8(encoded.to), expected.to);
            QCOMPARE(QString::fromUtf8(encoded.subj), expected.subj);
            QVERIFY(encoded ==
                    rilo::store::EncodedMessage::encode(expected, expected.body.toUtf8()));
        }
    }
}

} // namespace

void tst_QwkTextDecoding::utf8MatchesDecodedText() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, subject);
    compareRoutes(header(subject), text);
}

void tst_QwkTextDecoding::utf8MatchesDecodedHeader_data() {
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("subject");
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("time");
    const QByteArray d = "03-05-99", t = "14:07";
    QTest::newRow("plain") << QByteArray("LIISA") << QByteArray("MATTI MEIKALAINEN")
                           << QByteArray("Testi") << d << t;
    QTest::newRow("word starts") << QByteArray("jean-luc o'neil/sysop") << QByteArray("a+b & c\\d")
                                 << QByteArray("x") << d << t;
    QTest::newRow("everybody") << QByteArray("kaikille") << QByteArray("All") << QByteArray("RE:")
                               << d << t;
    QTest::newRow("KAIKKI, re with spaces")
        << QByteArray("KAIKKI") << QByteArray("KaIkKi") << QByteArray("rE:    Vastaus") << d << t;
    QTest::newRow("fixed texts") << QByteArray("(kaikki)") << QByteArray("(ei mitään)")
                                 << QByteArray("(kaikki)") << d << t;
    QTest::newRow("address") << QByteArray("Matti@Example.FI") << QByteArray("x@Y")
                             << QByteArray("Re:Re: aihe") << d << t;
    QTest::newRow("empty fields") << QByteArray() << QByteArray() << QByteArray() << d << t;
    QTest::newRow("padding and control bytes")
        << QByteArray("\0\0 LIISA\t\x01", 10) << QByteArray(" \x01MATTI\x7f")
        << QByteArray("\x02"
                      "aihe\x1F")
        << d << t;
    QTest::newRow("code page 437 letters")
        << QByteArray("J\x84RVINEN") << QByteArray("\xFFMATTI\xFF") << QByteArray("Re: \x94ljy")
        << d << t;
    QTest::newRow("Finnish capitals and Greek")
        << QByteArray("\x99RJAN S\x8ELL\x8F-\xE4\xE2") << QByteArray("J\x9AR\x90 \x80\xA5")
        << QByteArray("RE: \x8E\x99") << d << t;
    QTest::newRow("letters without a case partner")
        << QByteArray("\xE6SEK \xE1") << QByteArray("\x98 \xE0") << QByteArray("\xE6") << d << t;
    QTest::newRow("fixed text in code page 437")
        << QByteArray("(ei mit\x84\x84n)") << QByteArray("(EI MIT\x8E\x8EN)") << QByteArray("y")
        << d << t;
    QTest::newRow("no-break space at the ends")
        << QByteArray("\xFFLIISA") << QByteArray("MATTI\xFF") << QByteArray("Re:\xFF") << d << t;
    QTest::newRow("no-break space after re") << QByteArray("LIISA") << QByteArray("MATTI")
                                             << QByteArray("Re:\xFF"
                                                           "aihe")
                                             << d << t;
    QTest::newRow("year 2000 and late time")
        << QByteArray("A") << QByteArray("B") << QByteArray("C") << QByteArray("12/31/00")
        << QByteArray("23:59");
    QTest::newRow("four-digit year, spaced digits")
        << QByteArray("A") << QByteArray("B") << QByteArray("C") << QByteArray(" 2- 9-1979")
        << QByteArray(" 7: 5");
    QTest::newRow("impossible time") << QByteArray("A") << QByteArray("B") << QByteArray("C")
                                     << QByteArray("02-29-96") << QByteArray("25:61");
    QTest::newRow("impossible date")
        << QByteArray("A") << QByteArray("B") << QByteArray("C") << QByteArray("02-29-97") << t;
    QTest::newRow("no date") << QByteArray("A") << QByteArray("B") << QByteArray("C")
                             << QByteArray("xx-yy-zz") << QByteArray();
}

void tst_QwkTextDecoding::utf8MatchesDecodedHeader() {
    QFETCH(QByteArray, to);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, subject);
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, time);
    const QByteArray h = header(subject, {to, from, date, time});
    compareRoutes(h, "Hei\xE3");
    // With header lines the general route decodes the text; the header fields stay the same.
    compareRoutes(h, "Hei\xE3"
                     "Ei otsikko: @FROM\xE3");
}

void tst_QwkTextDecoding::everyByteInNames() {
    for (int b = 1; b < 256; ++b) {
        const char c = char(b);
        const QByteArray name = QByteArray("A") + c + "b " + c + "C-" + c;
        compareRoutes(header(name, {name, QByteArray(1, c) + "x" + c, "03-05-99", "14:07"}), "Hei");
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("byte %1").arg(b)));
    }
}

QTEST_GUILESS_MAIN(tst_QwkTextDecoding)
#include "tst_QwkTextDecoding.moc"
