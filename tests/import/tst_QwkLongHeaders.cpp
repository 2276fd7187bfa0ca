/*
 * Checks that full senders, addressees and subjects take the place of the 25-byte fields of a QWK
 * header, whether they come from lines at the top of the message text, PCBoard's extended lines or
 * HEADERS.DAT. Most tests build the message data from QwkMessage values, pass it with kControl to
 * QwkReader::readData(), and get the stored rows back through messages(). The last two tests call
 * read() on a work folder instead, which also covers how the files are found. Along the way the
 * tests check the notes given to the user, the leaving out of votes and the flag that tells a QWKE
 * packet.
 */
#include "PacketFixtures.h"
#include "TestEnvironment.h"

#include "import/QwkReader.h"
#include "import/ZipExtractor.h"
#include "store/SessionDatabase.h"
#include "store/SettingsStore.h"

#include <QDir>
#include <QTest>

#include <memory>

using namespace rilo::importer;
using namespace rilo::store;
using namespace Qt::StringLiterals;
using rilo::test::QwkMessage;

namespace {

const QByteArray kControl =
    rilo::test::qwkControlDat("Testi BBS", "TESTI", "MATTI MEIKALAINEN", {{1, "Yleinen"}}, 2);

// A PCBoard extended header line as written into a message text.
QByteArray pcboardLine(const QByteArray& tag, const QByteArray& value) {
    // The last argument of leftJustified() also cuts, so the value always takes exactly 60 bytes.
    // With the FF byte, a tag of nine characters, the "N" and the line end, a line is 72 bytes
    // long.
    return '\xff' + tag + value.leftJustified(60, ' ', true) + "N\xE3";
}

// The name has 37 characters and the subject 71. Both overflow a 25-byte header field, but only
// the subject overflows PCBoard's 60, and the tests that mix the sources depend on that
// difference.
const QByteArray kLongName = "Liisa Virtanen-Meikalainen Pitka Nimi";
const QByteArray kLongSubject =
    "Aihe joka ei mitenkaan mahdu otsakkeen kahteenkymmeneenviiteen merkkiin";

} // namespace

// Needed for using the type as a test data column, and it has to stand outside any namespace.
Q_DECLARE_METATYPE(rilo::test::QwkMessage)

class tst_QwkLongHeaders : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void qwkeLines_data();
    void qwkeLines();
    void headersFile();
    void votesAreLeftOut_data();
    void votesAreLeftOut();
    void readTellsQwke_data();
    void readTellsQwke();
    void samplePacketSubjectReadWhole();

private:
    // Empty headers stand for a packet without HEADERS.DAT. The TOREADER.EXT mark cannot be given
    // here, so qwkeLines() calls the reader itself.
    ReadResult readData(const QList<QwkMessage>& list, const QByteArray& headers = {});
    QList<MessageRecord> messages();

    std::unique_ptr<rilo::test::TestEnvironment> env_;
    std::unique_ptr<SessionDatabase> db_;
    std::unique_ptr<SettingsStore> settings_;
    SilentProgress progress_;
};

void tst_QwkLongHeaders::init() {
    env_ = std::make_unique<rilo::test::TestEnvironment>();
    const QString path = env_->path(u"istunto.dks"_s);
    SessionDatabase::create(path);
    db_ = std::make_unique<SessionDatabase>(path);
    db_->beginBulkLoad();
    SessionRecord session;
    session.bbsId = u"TESTI"_s;
    db_->saveSession(session);
    settings_ = std::make_unique<SettingsStore>(env_->path(u"rilo.ini"_s));
}

void tst_QwkLongHeaders::cleanup() {
    db_.reset();
    settings_.reset();
    env_.reset();
}

ReadResult tst_QwkLongHeaders::readData(const QList<QwkMessage>& list, const QByteArray& headers) {
    QwkReader reader(*db_, *settings_, progress_);
    return reader.readData(kControl, rilo::test::qwkMessagesDat(list), headers);
}

// The column list comes from SessionDatabase because readMessage() reads the row it describes.
// Sorting by index makes stored[0] and stored[1] in the tests well defined.
QList<MessageRecord> tst_QwkLongHeaders::messages() {
    QList<MessageRecord> result;
    Statement s =
        db_->database().prepare(QStringLiteral("SELECT %1 FROM \"Messages\" ORDER BY \"Index\"")
                                    .arg(QLatin1String(SessionDatabase::messageColumns())));
    while (s.next())
        result.append(SessionDatabase::readMessage(s));
    return result;
}

void tst_QwkLongHeaders::qwkeLines_data() {
    QTest::addColumn<QByteArray>("body");
    // How the packet says it comes from a QWKE system: "" not at all, "TOREADER.EXT", or a
    // HEADERS.DAT without a section for this message.
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QwkMessage>("header");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("text");

    const QString name = QString::fromLatin1(kLongName);
    const QString subject = QString::fromLatin1(kLongSubject);
    const QString toReader = u"TOREADER.EXT"_s;
    const QString headersDat = u"HEADERS.DAT"_s;
    const QwkMessage plain;
    // All three lines move out of the text into the fields, and only "Hei!" is left as the body.
    QTest::newRow("QWK line ends")
        << "To: " + kLongName + "\xE3" + "From: Pekka Pitkanen\xE3" + "Subject: " + kLongSubject +
               "\xE3Hei!\xE3"
        << toReader << plain << u"Pekka Pitkanen"_s << name << subject << u"Hei!\r\n"_s;
    // The extra space after "To:" and the one at the line's end must not get into the name. There
    // is no From line, so the sender stays as the header has it.
    QTest::newRow("CR LF line ends")
        << "Subject: " + kLongSubject + "\r\nTo:  " + kLongName + " \r\nHei!\r\n"
        << headersDat << plain << u"Matti Meikalainen"_s << name << subject << u"Hei!\r\n"_s;
    // The search ends at the first line that is not a header line, so even a marked packet keeps a
    // later "Subject:" in the text.
    QTest::newRow("a Subject line below the first line is text")
        << QByteArray("Hei!\xE3Subject: ei otsake\xE3") << toReader << plain
        << u"Matti Meikalainen"_s << u"(kaikki)"_s << u"Testi"_s
        << u"Hei!\r\nSubject: ei otsake\r\n"_s;
    // PCBoard gives the longer sender, QWKE the longer subject (PCBoard's is cut at 60).
    QTest::newRow("PCBoard and QWKE lines: the longer value wins")
        << pcboardLine("@FROM   :", kLongName) + pcboardLine("@SUBJECT:", kLongSubject) +
               "From: Liisa Virtanen\xE3Subject: " + kLongSubject + "\xE3Hei!\xE3"
        << toReader << plain << name << u"(kaikki)"_s << subject << u"Hei!\r\n"_s;

    // Without a mark the lines count only as the long forms of the header's own fields.
    QwkMessage cut;
    // The addressee is the first 25 characters in capitals, "LIISA VIRTANEN-MEIKALAINE". The line
    // with the full name must still count as its long form, so the comparison cannot depend on
    // case.
    cut.to = kLongName.left(25).toUpper();
    cut.from = "PEKKA PITKANEN";
    cut.subject = kLongSubject.left(25);
    QTest::newRow("unmarked: long forms of the header fields")
        << "To: " + kLongName + "\xE3" + "From: Pekka Pitkanen\xE3" + "Subject: " + kLongSubject +
               "\xE3Hei!\xE3"
        << QString() << cut << u"Pekka Pitkanen"_s << name << subject << u"Hei!\r\n"_s;
    // The header's sender is not the beginning of "Jane Doe", so these lines belong to a quoted
    // mail and stay in the body.
    QTest::newRow("unmarked: a forwarded e-mail's sender is text")
        << QByteArray("From: Jane Doe <jane@example.org>\xE3Subject: Lounas\xE3Hei!\xE3")
        << QString() << plain << u"Matti Meikalainen"_s << u"(kaikki)"_s << u"Testi"_s
        << u"From: Jane Doe <jane@example.org>\r\nSubject: Lounas\r\nHei!\r\n"_s;
    // It is all or nothing: the Subject line alone would pass, but "Jane Doe" does not continue
    // "PEKKA PITKANEN", so both lines stay in the text. The subject then remains at its 25
    // characters, "Aihe joka ei mitenkaan ma".
    QTest::newRow("unmarked: one line not a long form keeps them all")
        << "Subject: " + kLongSubject + "\xE3" + "From: Jane Doe\xE3Hei!\xE3" << QString() << cut
        << u"Pekka Pitkanen"_s << u"Liisa Virtanen-Meikalaine"_s
        << QString::fromLatin1(kLongSubject.left(25))
        << u"Subject: "_s + subject + u"\r\nFrom: Jane Doe\r\nHei!\r\n"_s;
    // An empty string is the beginning of every string, so without a rule of its own an empty
    // subject would accept any Subject line as its long form.
    QwkMessage noSubject;
    noSubject.subject = "";
    QTest::newRow("unmarked: an empty header field has no long form")
        << QByteArray("Subject: Jotain\xE3Hei!\xE3") << QString() << noSubject
        << u"Matti Meikalainen"_s << u"(kaikki)"_s << u"(ei mitään)"_s
        << u"Subject: Jotain\r\nHei!\r\n"_s;
}

void tst_QwkLongHeaders::qwkeLines() {
    QFETCH(QByteArray, body);
    QFETCH(QString, mark);
    QFETCH(QwkMessage, header);
    header.body = body;
    // The section points at no message, so it marks the packet as QWKE without supplying any
    // values that could hide what the lines in the text do.
    const QByteArray headers = mark == u"HEADERS.DAT" ? "[12345]\r\nSubject: X\r\n" : "";
    QwkReader reader(*db_, *settings_, progress_);
    const ReadResult result = reader.readData(kControl, rilo::test::qwkMessagesDat({header}),
                                              headers, mark == u"TOREADER.EXT");
    QVERIFY2(result.ok, qPrintable(result.error));
    // The flag follows the mark alone. Lines accepted as long forms in an unmarked packet do not
    // make it a QWKE packet.
    QCOMPARE(result.qwke, !mark.isEmpty());
    const QList<MessageRecord> stored = messages();
    QCOMPARE(stored.size(), 1);
    QTEST(stored[0].from, "from");
    QTEST(stored[0].to, "to");
    QTEST(stored[0].subj, "subject");
    QTEST(stored[0].body, "text");
}

void tst_QwkLongHeaders::headersFile() {
    QwkMessage ibm;
    ibm.subject = "Lyhyt ja katkaistu aih";
    ibm.body = "P\x84iv\x84\xE3";
    // Header fields and text in UTF-8; byte 227 also leads the three-byte "ア".
    QwkMessage utf8;
    utf8.number = "2";
    utf8.from = "J\xC3\xA4rvinen";
    utf8.subject = "\xE3\x82\xA2 ja \xC3\xA4";
    // Byte E3 appears here in both roles. The first is followed by 82 A2 and forms a letter; the
    // second is followed by "P", which cannot continue a UTF-8 letter, so it ends the line.
    utf8.body = "\xE3\x82\xA2\xE3P\xC3\xA4iv\xC3\xA4\xE3";

    // The first header is at 0x80, the second after the first's one text block at 0x180. An
    // origin's character set (X-FTN-CHRS) says nothing of the packet's bytes.
    const QByteArray headers = "[80]\r\n"
                               "Subject: Lyhyt ja katkaistu aihe, koko pituudessaan\r\n"
                               "X-FTN-CHRS: UTF-8 4\r\n"
                               "Sender: Matti Meik\x84l\x84inen\r\n"
                               "\r\n"
                               "[180]\n"
                               "Utf8 = true\n"
                               "ei avainta eikä arvoa\n"
                               "toinenkin\n"
                               "From: J\xC3\xA4rvinen Kalle\n"
                               "To: All\n"
                               "[12345]\n"
                               "Subject: ei mihinkaan\n"
                               "[zz]\n"
                               "Subject: ei luettava\n";
    // Of the four sections two are used. [12345] is a readable offset with no message at it, and
    // [zz] is not a hexadecimal number, so each gives a note of its own.
    const ReadResult result = readData({ibm, utf8}, headers);
    QVERIFY2(result.ok, qPrintable(result.error));
    // What no message took and what could not be read are told apart; lines without a key in a
    // section that was used are passed over without a note.
    QCOMPARE(result.notes,
             (QStringList{u"Viestipaketin tiedostosta HEADERS.DAT jäi käyttämättä 1 kohta, joka "
                          u"ei osoita mihinkään viestiin."_s,
                          u"Viestipaketin tiedostosta HEADERS.DAT ohitettiin 1 kohta, jota ei "
                          u"voitu lukea."_s}));
    QVERIFY(result.qwke);
    const QList<MessageRecord> stored = messages();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[0].subj, u"Lyhyt ja katkaistu aihe, koko pituudessaan"_s);
    // The name comes from the section's "Sender" key, while the second message gets its name from
    // "From". Byte 84 becomes "ä" only in code page 437, which shows that the X-FTN-CHRS line did
    // not switch the section to UTF-8.
    QCOMPARE(stored[0].from, u"Matti Meikäläinen"_s);
    QCOMPARE(stored[0].body, u"Päivä\r\n"_s);
    QCOMPARE(stored[1].from, u"Järvinen Kalle"_s);
    QCOMPARE(stored[1].to, u"(kaikki)"_s);
    // Section [180] has no Subject, so the header's own field is used. It is decoded as UTF-8
    // because of the section's Utf8 line, and its leading E3 is not taken for a line end.
    QCOMPARE(stored[1].subj, u"ア ja ä"_s);
    QCOMPARE(stored[1].body, u"ア\r\nPäivä\r\n"_s);
}

void tst_QwkLongHeaders::votesAreLeftOut_data() {
    QTest::addColumn<QByteArray>("headers");
    QTest::newRow("without HEADERS.DAT") << QByteArray();
    // Every header block has its section, the votes' too: theirs are used with the votes, not
    // counted as sections that point nowhere.
    QTest::newRow("a section for each vote")
        << QByteArray("[80]\r\nWhenWritten: 20261215100501-0500\r\n"
                      "[180]\r\nWhenWritten: 20261215100502-0500\r\n"
                      "Votes: 1\r\n"
                      "[200]\r\nWhenWritten: 20261215100503-0500\r\n"
                      "Votes: 2\r\n"
                      "[280]\r\nWhenWritten: 20261215100504-0500\r\n");
}

void tst_QwkLongHeaders::votesAreLeftOut() {
    QFETCH(QByteArray, headers);
    QwkMessage first;
    QwkMessage vote;
    vote.status = 'V';
    // Without a body a vote is a header block alone. The first message takes 0x80 and one text
    // block at 0x100, so the votes stand at 0x180 and 0x200 and the last message at 0x280, as the
    // sections in the test data say.
    vote.body.clear();
    QwkMessage last;
    last.number = "3";
    const ReadResult result = readData({first, vote, vote, last}, headers);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.messagesRead, 2);
    // The whole list is compared, so a note about unused sections would fail the second row. The
    // two votes are told of in one note.
    QCOMPARE(result.notes, QStringList{u"Viestipaketista jätettiin pois 2 äänestystä ja ääntä: "
                                       u"ne eivät ole viestejä."_s});
    const QList<MessageRecord> stored = messages();
    QCOMPARE(stored.size(), 2);
    // Number 3 shows that the second stored row is the message after the votes, so the reader kept
    // its place while passing over them.
    QCOMPARE(stored[1].nbr, 3);
}

// The last column lists the files still in the work folder after reading. CONTROL.DAT,
// MESSAGES.DAT and HEADERS.DAT are gone by then, while TOREADER.EXT stays. The name headers.dat in
// small letters must be recognised too.
void tst_QwkLongHeaders::readTellsQwke_data() {
    QTest::addColumn<QString>("extra");
    QTest::addColumn<bool>("qwke");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("plain QWK") << QString() << false << QStringList();
    QTest::newRow("HEADERS.DAT") << u"headers.dat"_s << true << QStringList();
    QTest::newRow("TOREADER.EXT") << u"TOREADER.EXT"_s << true << QStringList{u"TOREADER.EXT"_s};
}

void tst_QwkLongHeaders::readTellsQwke() {
    QFETCH(QString, extra);
    const QString work = env_->path(u"work/"_s);
    QVERIFY(rilo::test::writeFile(work + u"CONTROL.DAT"_s, kControl));
    QVERIFY(rilo::test::writeFile(work + u"MESSAGES.DAT"_s,
                                  rilo::test::qwkMessagesDat({QwkMessage()})));
    // Both extra files get the same contents; for TOREADER.EXT it is enough that the file is
    // there.
    if (!extra.isEmpty())
        QVERIFY(rilo::test::writeFile(work + extra, "[80]\r\nSubject: Koko aihe\r\n"));
    QwkReader reader(*db_, *settings_, progress_);
    const ReadResult result = reader.read(work);
    QVERIFY2(result.ok, qPrintable(result.error));
    QTEST(result.qwke, "qwke");
    QTEST(QDir(work).entryList(QDir::Files), "left");
}

void tst_QwkLongHeaders::samplePacketSubjectReadWhole() {
    const QString work = env_->path(u"testbbs/"_s);
    QVERIFY(QDir().mkpath(work));
    // extractZip() returns an error text, so an empty string means success.
    QCOMPARE(extractZip(rilo::test::samplePacketPath(u"TESTBBS.QWK"_s), work), QString());
    QwkReader reader(*db_, *settings_, progress_);
    const ReadResult result = reader.read(work);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.notes, QStringList());
    QVERIFY(result.qwke);
    const QList<MessageRecord> stored = messages();
    QCOMPARE(stored.size(), 1);
    // The subject has 30 characters, five more than the header field holds, so it can only have
    // come from a longer source in the packet.
    QCOMPARE(stored[0].subj, u"This is a very long subject!!!"_s);
}

QTEST_GUILESS_MAIN(tst_QwkLongHeaders)
#include "tst_QwkLongHeaders.moc"
