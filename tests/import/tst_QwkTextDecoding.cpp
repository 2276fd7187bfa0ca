#include "import/QwkHeadersFile.h"
#include "import/QwkMessageDecoder.h"

#include <QTest>

using namespace rilo::importer;
using namespace Qt::StringLiterals;

// The import decodes most texts straight from code page 437 to UTF-8 and cuts header lines out
// of the bytes; the results must be exactly those of decoding to UTF-16 first.
class tst_QwkTextDecoding : public QObject {
    Q_OBJECT

private slots:
    void utf8MatchesDecodedText_data();
    void utf8MatchesDecodedText();
};

namespace {

QByteArray header(const QByteArray& subject) {
    QByteArray h(128, ' ');
    h[0] = ' ';
    h.replace(1, 1, "7");
    h.replace(8, 8, "03-05-99");
    h.replace(16, 5, "14:07");
    h.replace(21, 3, "ALL");
    h.replace(46, 5, "MATTI");
    h.replace(71, std::min<qsizetype>(subject.size(), 25), subject.left(25));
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
    QTest::newRow("QWKE tag alone") << QByteArray("To:") << QByteArray("Aihe");
}

void tst_QwkTextDecoding::utf8MatchesDecodedText() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, subject);
    for (const bool keepRe : {false, true}) {
        const QwkMessageDecoder decoder(keepRe);
        const QByteArray h = header(subject);
        const rilo::store::MessageRecord expected = decoder.decode(h, text);
        const DecodedMessage decoded = decoder.decodeUtf8(h, text);
        QCOMPARE(QString::fromUtf8(decoded.utf8Body), expected.body);
        QCOMPARE(decoded.utf8Body, expected.body.toUtf8());
        rilo::store::MessageRecord record = decoded.record;
        record.body = expected.body;
        QCOMPARE(record, expected);
    }
}

QTEST_GUILESS_MAIN(tst_QwkTextDecoding)
#include "tst_QwkTextDecoding.moc"
