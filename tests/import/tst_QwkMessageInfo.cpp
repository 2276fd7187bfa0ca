#include "PacketFixtures.h"
#include "TestEnvironment.h"

#include "import/KludgeLines.h"
#include "import/QwkReader.h"
#include "import/ReplyLinks.h"
#include "store/MessageInfo.h"
#include "store/SessionDatabase.h"
#include "store/SettingsStore.h"

#include <QTest>

#include <memory>

using namespace rilo::importer;
using namespace rilo::store;
using namespace Qt::StringLiterals;
using rilo::test::QwkMessage;

namespace {

const QByteArray kControl = rilo::test::qwkControlDat("Testi BBS", "TESTI", "MATTI MEIKALAINEN",
                                                      {{1, "Yleinen"}, {2, "Atari"}}, 3);

QwkMessage message(const QByteArray& number, const QByteArray& body, int conference = 1) {
    QwkMessage m;
    m.number = number;
    m.body = body;
    m.conference = conference;
    return m;
}

} // namespace

class tst_QwkMessageInfo : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void kludgeLines_data();
    void kludgeLines();
    void zoneCodes_data();
    void zoneCodes();
    void headersFileFields_data();
    void headersFileFields();
    void answerLinkedByIdentifier_data();
    void answerLinkedByIdentifier();

private:
    void read(const QList<QwkMessage>& list, const QByteArray& headers = {});
    QString storedDate(qint64 index);

    std::unique_ptr<rilo::test::TestEnvironment> env_;
    std::unique_ptr<SessionDatabase> db_;
    std::unique_ptr<SettingsStore> settings_;
    SilentProgress progress_;
};

void tst_QwkMessageInfo::init() {
    env_ = std::make_unique<rilo::test::TestEnvironment>();
    const QString path = env_->path(u"istunto.dks"_s);
    SessionDatabase::create(path);
    db_ = std::make_unique<SessionDatabase>(path);
    SessionRecord session;
    session.bbsId = u"TESTI"_s;
    db_->saveSession(session);
    settings_ = std::make_unique<SettingsStore>(env_->path(u"rilo.ini"_s));
}

void tst_QwkMessageInfo::cleanup() {
    db_.reset();
    settings_.reset();
    env_.reset();
}

void tst_QwkMessageInfo::read(const QList<QwkMessage>& list, const QByteArray& headers) {
    QwkReader reader(*db_, *settings_, progress_);
    const ReadResult result = reader.readData(kControl, rilo::test::qwkMessagesDat(list), headers);
    QVERIFY(result.ok);
}

QString tst_QwkMessageInfo::storedDate(qint64 index) {
    Statement s = db_->database().prepare(R"(SELECT "Date" FROM "Messages" WHERE "Index" = ?)");
    s.bind(1, index);
    return s.next() ? s.columnText(0) : QString();
}

void tst_QwkMessageInfo::kludgeLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<MessageInfo>("info");

    QTest::newRow("Synchronet's order")
        << QByteArray("@VIA: VERT/KAAMOS\xE3@MSGID: <12.yleinen@kaamos>\xE3"
                      "@REPLY: <11.yleinen@kaamos>\xE3@TZ: 0078\xE3@REPLYTO: matti@kaamos\xE3"
                      "Hei kaikki\xE3")
        << u"Hei kaikki\r\n"_s << u"Pitka aihe joka ei mahdu"_s
        << MessageInfo{u"<12.yleinen@kaamos>"_s, u"<11.yleinen@kaamos>"_s, u"+02:00"_s};
    QTest::newRow("another order, a zone west of UTC")
        << QByteArray("@TZ: 412C\xE3@MSGID: 7@muu\xE3Teksti\xE3") << u"Teksti\r\n"_s
        << u"Pitka aihe joka ei mahdu"_s << MessageInfo{u"7@muu"_s, {}, u"-05:00"_s};
    QTest::newRow("after a QWKE line, before another")
        << QByteArray("Subject: Pitka aihe joka ei mahdu otsakkeeseen\xE3@MSGID: 9@x\xE3"
                      "To: Joku\xE3Teksti\xE3")
        << u"Teksti\r\n"_s << u"Pitka aihe joka ei mahdu otsakkeeseen"_s
        << MessageInfo{u"9@x"_s, {}, {}};
    QTest::newRow("only one line of text")
        << QByteArray("@MSGID: 1@x") << u" "_s << u"Pitka aihe joka ei mahdu"_s
        << MessageInfo{u"1@x"_s, {}, {}};
    QTest::newRow("later in the text it is text")
        << QByteArray("Reitti oli\xE3@VIA: KAAMOS\xE3@MSGID: 3@x\xE3")
        << u"Reitti oli\r\n@VIA: KAAMOS\r\n@MSGID: 3@x\r\n"_s << u"Pitka aihe joka ei mahdu"_s
        << MessageInfo{};
    QTest::newRow("zone code out of range") << QByteArray("@TZ: 0FFF\xE3Teksti") << u"Teksti"_s
                                            << u"Pitka aihe joka ei mahdu"_s << MessageInfo{};
}

void tst_QwkMessageInfo::kludgeLines() {
    QFETCH(QByteArray, text);
    QFETCH(QString, body);
    QFETCH(QString, subject);
    QFETCH(MessageInfo, info);
    QwkMessage m = message("1", text);
    // Without HEADERS.DAT, QWKE lines count only where they continue the header's own fields.
    m.subject = "Pitka aihe joka ei mahdu ";
    m.to = "JOKU";
    read({m});
    const std::optional<MessageRecord> stored = db_->message(1);
    QVERIFY(stored);
    QCOMPARE(stored->body, body);
    QCOMPARE(stored->subj, subject);
    QCOMPARE(MessageInfo::load(db_->database(), 1).value_or(MessageInfo{}), info);
}

void tst_QwkMessageInfo::zoneCodes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("zone");

    QTest::newRow("US zone, standard time") << u"41E0"_s << u"-08:00"_s;
    QTest::newRow("US zone, summer time") << u"C12C"_s << u"-04:00"_s;
    QTest::newRow("western zone outside the US") << u"20B4"_s << u"-03:00"_s;
    QTest::newRow("eastern zone") << u"1078"_s << u"+02:00"_s;
    QTest::newRow("eastern zone, summer time, lower case") << u"9078"_s.toLower() << u"+03:00"_s;
    QTest::newRow("half an hour") << u"114A"_s << u"+05:30"_s;
    QTest::newRow("UTC itself") << u"1000"_s << u"+00:00"_s;
    QTest::newRow("minutes east") << u"0078"_s << u"+02:00"_s;
    QTest::newRow("minutes west, a negative number") << u"FED4"_s << u"-05:00"_s;
    QTest::newRow("beyond any zone") << u"1FFF"_s << QString();
    QTest::newRow("no number") << u"CET"_s << QString();
}

void tst_QwkMessageInfo::zoneCodes() {
    QFETCH(QString, code);
    QFETCH(QString, zone);
    QCOMPARE(KludgeLines::zoneOffset(code), zone);
}

void tst_QwkMessageInfo::headersFileFields_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("date");
    QTest::addColumn<MessageInfo>("info");

    QTest::newRow("seconds and zone")
        << QByteArray("WhenWritten: 20261214211532+0200 0078\r\nMessage-ID: <5@kaamos>\r\n"
                      "In-Reply-To: <4@kaamos>\r\n")
        << u"2026-12-14 21:15:32"_s << MessageInfo{u"<5@kaamos>"_s, u"<4@kaamos>"_s, u"+02:00"_s};
    QTest::newRow("UTF-8 message, zone west")
        << QByteArray("Utf8: true\r\nWhenWritten: 20261214081005-0500\r\n")
        << u"2026-12-14 08:10:05"_s << MessageInfo{{}, {}, u"-05:00"_s};
    QTest::newRow("seconds without zone") << QByteArray("WhenWritten: 20261214211532\r\n")
                                          << u"2026-12-14 21:15:32"_s << MessageInfo{};
    QTest::newRow("zone code alone")
        << QByteArray("WhenWritten: 20261214211532 41e0\r\n") << u"2026-12-14 21:15:32"_s
        << MessageInfo{{}, {}, u"-08:00"_s};
    QTest::newRow("damaged time keeps the header's")
        << QByteArray("WhenWritten: 2026121X211532+0200\r\n") << u"1999-03-05 14:07:00"_s
        << MessageInfo{};
    QTest::newRow("HEADERS.DAT wins over the text's lines")
        << QByteArray("Message-ID: <oikea@kaamos>\r\n") << u"1999-03-05 14:07:00"_s
        << MessageInfo{u"<oikea@kaamos>"_s, {}, u"+02:00"_s};
}

void tst_QwkMessageInfo::headersFileFields() {
    QFETCH(QByteArray, section);
    QFETCH(QString, date);
    QFETCH(MessageInfo, info);
    QwkMessage m = message("1", "Hei\xE3");
    if (QByteArray(QTest::currentDataTag()).startsWith("HEADERS.DAT wins"))
        m.body = "@MSGID: <teksti@kaamos>\xE3@TZ: 0078\xE3Hei\xE3";
    read({m}, "[80]\r\n" + section);
    QCOMPARE(storedDate(1), date);
    QCOMPARE(db_->message(1)->body, u"Hei\r\n"_s);
    QCOMPARE(MessageInfo::load(db_->database(), 1).value_or(MessageInfo{}), info);
}

void tst_QwkMessageInfo::answerLinkedByIdentifier_data() {
    QTest::addColumn<QList<QByteArray>>("texts");
    QTest::addColumn<QByteArray>("headers");
    QTest::newRow("machine lines") << QList<QByteArray>{"@MSGID: <a@kaamos>\xE3Kysymys\xE3",
                                                        "@REPLY: <a@kaamos>\xE3Vastaus\xE3",
                                                        "@REPLY: <a@kaamos>\xE3Muualla\xE3",
                                                        "@REPLY: <a@kaamos>\xE3Numerolla\xE3"}
                                   << QByteArray();
    // Each message takes a header block and one text block.
    QTest::newRow("HEADERS.DAT") << QList<QByteArray>{"Kysymys\xE3", "Vastaus\xE3", "Muualla\xE3",
                                                      "Numerolla\xE3"}
                                 << QByteArray("[80]\r\nMessage-ID: <a@kaamos>\r\n"
                                               "[180]\r\nIn-Reply-To: <a@kaamos>\r\n"
                                               "[280]\r\nIn-Reply-To: <a@kaamos>\r\n"
                                               "[380]\r\nIn-Reply-To: <a@kaamos>\r\n");
}

void tst_QwkMessageInfo::answerLinkedByIdentifier() {
    QFETCH(QList<QByteArray>, texts);
    QFETCH(QByteArray, headers);
    // The answer names no number of its own, only the identifier of the message it answers;
    // the same identifier in another area is another message's.
    QwkMessage answered = message("10", texts[0]);
    QwkMessage answer = message("11", texts[1]);
    QwkMessage elsewhere = message("12", texts[2], 2);
    QwkMessage numbered = message("13", texts[3]);
    numbered.reference = "7";
    read({answered, answer, elsewhere, numbered}, headers);
    QCOMPARE(db_->message(2)->body, u"Vastaus\r\n"_s);
    QCOMPARE(MessageInfo::linkByIdentifiers(db_->database()), 1);
    linkFirstAnswers(*db_);
    QCOMPARE(db_->message(2)->chainPrev, 10);
    QCOMPARE(db_->message(1)->chainNext, 11);
    QCOMPARE(db_->message(3)->chainPrev, 0);
    QCOMPARE(db_->message(4)->chainPrev, 7);
}

QTEST_GUILESS_MAIN(tst_QwkMessageInfo)
#include "tst_QwkMessageInfo.moc"
