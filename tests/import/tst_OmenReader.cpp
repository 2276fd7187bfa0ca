#include "TestEnvironment.h"

#include "import/OmenReader.h"
#include "store/Database.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QTest>

#include <memory>
#include <optional>
#include <utility>

using namespace rilo::importer;
using namespace rilo::store;
using namespace Qt::StringLiterals;

namespace {

struct AreaBytes {
    int nbr;
    int flags;
    QByteArray name;
};

// A system file: name length, the 40-byte name field, then one 20-byte record per area.
QByteArray systemFile(const QByteArray& name, const QList<AreaBytes>& areas) {
    QByteArray bytes;
    bytes.append(char(name.size()));
    bytes.append(name.leftJustified(40, '\0', true));
    for (const AreaBytes& area : areas) {
        bytes.append(char(area.nbr & 0xFF));
        bytes.append(char(area.flags));
        bytes.append(char(area.nbr >> 8));
        bytes.append(char(area.name.size()));
        bytes.append(area.name.leftJustified(16, ' ', true));
    }
    return bytes;
}

const QByteArray kFirstLine = "1  1:Yleinen  05-Mar-99  14:07  (0/0)  ";

// One message of a message file; every header field can be replaced.
QByteArray omenMessage(const QByteArray& firstLine = kFirstLine,
                       const QByteArray& from = "Matti Virtanen",
                       const QByteArray& to = "Maija Mehil\x84inen",
                       const QByteArray& subject = "Hei", const QByteArray& body = "Teksti\r\n") {
    return "\r\n#" + firstLine + "\r\n" + from + " => " + to + "\r\nAihe: " + subject + "\r\n" +
           '\x02' + body + '\x03';
}

// A PCBoard extended header line as mail systems write it.
QByteArray extendedLine(const QByteArray& tag, const QByteArray& value) {
    return '\xFF' + tag + value.leftJustified(60, ' ') + "N\r\n";
}

class RecordingProgress : public SilentProgress {
public:
    void setMaximum(int value) override { maximum = value; }
    void setValue(int value) override { values.append(value); }
    void setCounter(const QString& text) override {
        counters.append(text);
        cancelled = cancelAfter > 0 && counters.size() >= cancelAfter;
    }
    // Counts come here as the text a window would show.
    void setCount(qint64 done, qint64 total) override { ImportProgress::setCount(done, total); }
    bool cancelRequested() const override { return cancelled; }

    int maximum = -1;
    QList<int> values;
    QStringList counters;
    int cancelAfter = 0;
    bool cancelled = false;
};

const QDateTime kNow(QDate(2024, 5, 17), QTime(9, 41, 30), Qt::UTC);

} // namespace

class tst_OmenReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sessionFromInfoFile_data();
    void sessionFromInfoFile();
    void areaRecord_data();
    void areaRecord();
    void systemFileAreaList();
    void nameFileGivesLongNames();
    void headerFields_data();
    void headerFields();
    void messageFields_data();
    void messageFields();
    void systemFramingBytes();
    void unknownAreaGetsRecordOnce();
    void damagedHeaderIsSkipped_data();
    void damagedHeaderIsSkipped();
    void lastMessageWithoutClosingByte();
    void missingOrShortFiles_data();
    void missingOrShortFiles();
    void progressCounter();
    void cancelStopsBetweenMessages();
    void readsAndRemovesWorkFolderFiles();
    void everyTruncationIsRead();
    void characterSets_data();
    void characterSets();

private:
    std::unique_ptr<SessionDatabase> newSession();
    ReadResult readData(SessionDatabase& db, const QByteArray& messages,
                        const QByteArray& system = {}, const QByteArray* info = nullptr,
                        const QByteArray* names = nullptr);
    // The one message a message file holds; nullopt when it was not read.
    std::optional<MessageRecord> onlyMessage(SessionDatabase& db, const QByteArray& message);

    rilo::test::TestEnvironment env_;
    std::unique_ptr<SettingsStore> settings_;
    int counter_ = 0;
};

void tst_OmenReader::initTestCase() {
    settings_ = std::make_unique<SettingsStore>(env_.path(u"rilo.ini"_s));
    settings_->save(settings::Name, u"Matti Meikäläinen"_s);
}

std::unique_ptr<SessionDatabase> tst_OmenReader::newSession() {
    const QString path = env_.path(u"s%1.dks"_s.arg(++counter_));
    SessionDatabase::create(path);
    auto db = std::make_unique<SessionDatabase>(path);
    SessionRecord session;
    session.bbsId = u"12"_s;
    session.archiver = archiver::Arj;
    db->saveSession(session);
    return db;
}

ReadResult tst_OmenReader::readData(SessionDatabase& db, const QByteArray& messages,
                                    const QByteArray& system, const QByteArray* info,
                                    const QByteArray* names) {
    const QByteArray systemBytes =
        system.isEmpty() ? systemFile("Testi-BBS", {{1, 0x4F, "Yleinen"}}) : system;
    SilentProgress progress;
    OmenReader reader(db, *settings_, progress, kNow);
    return reader.readData(info, systemBytes, names, messages);
}

std::optional<MessageRecord> tst_OmenReader::onlyMessage(SessionDatabase& db,
                                                         const QByteArray& message) {
    const ReadResult result = readData(db, message);
    if (!result.ok || result.messagesRead != 1 || db.messageCount() != 1)
        return std::nullopt;
    return db.message(1);
}

void tst_OmenReader::sessionFromInfoFile_data() {
    QTest::addColumn<bool>("hasInfo");
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<bool>("pcboard");
    QTest::addColumn<QString>("sysop");
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("msgNbr");
    QTest::addColumn<int>("chains");
    QTest::addColumn<int>("selectArea");
    QTest::newRow("every key") << true
                               << QByteArray("ORIGIN:PCB-OMEN\r\nSYSOP:Pekka Peloton\r\n"
                                             "C_SET:SF7\r\nMSGNUM:BASE\r\nCHAINS:ON\r\n"
                                             "SELECT:OFF\r\n")
                               << true << u"Pekka Peloton"_s << 2 << 1 << 1 << 0;
    QTest::newRow("other origin, iso, select on")
        << true << QByteArray("ORIGIN=OMEN\nC_SET=ISO\nMSGNUM=BOARD\nCHAINS=OFF\nSELECT=ON\n")
        << false << QString() << 1 << 0 << 0 << 1;
    QTest::newRow("unknown values") << true << QByteArray("C_SET:KOI8\r\nSELECT:MAYBE\r\n") << false
                                    << QString() << 0 << 0 << 0 << 0;
    QTest::newRow("no info file") << false << QByteArray() << false << QString() << 0 << 0 << 0
                                  << 0;
}

void tst_OmenReader::sessionFromInfoFile() {
    QFETCH(bool, hasInfo);
    QFETCH(QByteArray, info);
    auto db = newSession();
    // The name field holds more than its length byte counts; the name is not converted.
    const QByteArray system = systemFile("Kuikka \xC5"
                                         "BBS and more",
                                         {{1, 0x4F, "Yleinen"}});
    QByteArray named = system;
    named[0] = char(11);
    const ReadResult result = readData(*db, QByteArray(), named, hasInfo ? &info : nullptr);
    QVERIFY(result.ok);
    const SessionRecord session = db->session();
    QTEST(session.pcboard, "pcboard");
    QTEST(session.sysop, "sysop");
    QTEST(session.charset, "charset");
    QTEST(session.msgNbr, "msgNbr");
    QTEST(session.chains, "chains");
    QTEST(session.selectArea, "selectArea");
    QCOMPARE(session.bbsName, u"Kuikka \u00C5BBS"_s);
    QCOMPARE(session.format, packetformat::Omen);
    QCOMPARE(session.lastRead, 1);
    QCOMPARE(session.user, u"Matti Meikäläinen"_s);
    QCOMPARE(session.created, QDateTime(QDate(2024, 5, 17), QTime(9, 41), Qt::UTC));
    QCOMPARE(session.bbsId, u"12"_s);
    QCOMPARE(session.archiver, archiver::Arj);
}

void tst_OmenReader::areaRecord_data() {
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("nbr");
    QTest::addColumn<int>("status");
    QTest::newRow("12,9,1") << 12 << 9 << 1 << 268 << 3;
    QTest::newRow("selected, movable") << 5 << 66 << 0 << 5 << 72;
    QTest::newRow("private") << 0 << 4 << 0 << 0 << 4;
    QTest::newRow("16 and aliases") << 255 << 48 << 255 << 65535 << 48;
    QTest::newRow("every flag") << 1 << 255 << 0 << 1 << 127;
}

void tst_OmenReader::areaRecord() {
    QFETCH(int, low);
    QFETCH(int, flags);
    QFETCH(int, high);
    auto db = newSession();
    QByteArray system = systemFile("BBS", {{0, 0, "Alue"}});
    system[41] = char(low);
    system[42] = char(flags);
    system[43] = char(high);
    QVERIFY(readData(*db, QByteArray(), system).ok);
    const QList<AreaRecord> areas = db->areas();
    QCOMPARE(areas.size(), 1);
    QTEST(areas[0].nbr, "nbr");
    QTEST(areas[0].status, "status");
}

void tst_OmenReader::systemFileAreaList() {
    auto db = newSession();
    // Names lose their leading spaces and are converted; a name length of 0 ends the list, and a
    // partial record at the end of the file is not read.
    QByteArray system = systemFile("BBS", {{1, 1,
                                            "  P\x84\x84"
                                            "alue"},
                                           {2, 1, "Sixteen chars ok"},
                                           {3, 1, ""},
                                           {4, 1, "Never read"}});
    QVERIFY(readData(*db, QByteArray(), system).ok);
    QCOMPARE(db->areas(),
             (QList<AreaRecord>{{1, u"Pääalue"_s, 1, 1}, {2, u"Sixteen chars ok"_s, 2, 1}}));

    auto partial = newSession();
    system = systemFile("BBS", {{1, 1, "Yleinen"}}) + QByteArray("\x02\x01\x00\x05Toinen", 10);
    QVERIFY(readData(*partial, QByteArray(), system).ok);
    QCOMPARE(partial->areas().size(), 1);
}

void tst_OmenReader::nameFileGivesLongNames() {
    auto db = newSession();
    const QByteArray system = systemFile("BBS", {{1, 1, "Yleinen"}, {2, 1, "Ohjelm"}});
    const QByteArray names = "1:Yleinen keskustelu: kaikki aiheet\r\nOhjelmointi ilman nime\x84\r\n"
                             "3:Ylim\x84\x84r\x84inen\r\n";
    QVERIFY(readData(*db, QByteArray(), system, nullptr, &names).ok);
    const QList<AreaRecord> areas = db->areas();
    QCOMPARE(areas.size(), 2);
    QCOMPARE(areas[0].name, u"Yleinen keskustelu: kaikki aiheet"_s);
    QCOMPARE(areas[1].name, u"Ohjelmointi ilman nimeä"_s);
}

void tst_OmenReader::headerFields_data() {
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<int>("nbr");
    QTest::addColumn<int>("area");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<int>("chainPrev");
    QTest::addColumn<int>("chainNext");
    QTest::addColumn<int>("status");
    const QDateTime march99(QDate(1999, 3, 5), QTime(14, 7), Qt::UTC);
    QTest::newRow("read, chain") << QByteArray(
                                        "1234  1:Yleinen  05-Mar-99  14:07  (1200/1210)  (R)")
                                 << 1234 << 1 << march99 << 1200 << 1210 << 5;
    QTest::newRow("private read") << QByteArray("7  258:Alue  05-Mar-99  14:07  (0/0)  (PR)") << 7
                                  << 258 << march99 << 0 << 0 << 6;
    QTest::newRow("private") << QByteArray("7  1:Yleinen  05-Mar-99  14:07  (0/0)  (P)") << 7 << 1
                             << march99 << 0 << 0 << 2;
    QTest::newRow("no marker") << QByteArray("7  1:Yleinen  05-Mar-99  14:07  (0/0)  ") << 7 << 1
                               << march99 << 0 << 0 << 1;
    QTest::newRow("empty marks, chain ends as dashes")
        << QByteArray("7  1:Yleinen  05-Mar-99  14:07  (-/-)  ()") << 7 << 1 << march99 << 0 << 0
        << 1;
    QTest::newRow("dash before the next")
        << QByteArray("9  1:Yleinen  05-Mar-99  14:07  (-/2653)  (PR)") << 9 << 1 << march99 << 0
        << 2653 << 6;
    QTest::newRow("no marker, line ends at chain")
        << QByteArray("7  1:Yleinen  05-Mar-99  14:07  (3/4)") << 7 << 1 << march99 << 3 << 4 << 1;
    // A link back past 32,767 is stored as the number it stands for.
    QTest::newRow("negative chain") << QByteArray("65535  1:Yleinen  05-Mar-99  14:07  (-2/-1)  ")
                                    << 65535 << 1 << march99 << 65534 << -1 << 1;
    QTest::newRow("year 05, seconds")
        << QByteArray("1  1:Yleinen  31-Dec-05  23:59:58  (0/0)  ") << 1 << 1
        << QDateTime(QDate(2005, 12, 31), QTime(23, 59), Qt::UTC) << 0 << 0 << 1;
    QTest::newRow("year 80") << QByteArray("1  1:Yleinen  01-jan-80  00:00  (0/0)  ") << 1 << 1
                             << QDateTime(QDate(1980, 1, 1), QTime(0, 0), Qt::UTC) << 0 << 0 << 1;
    QTest::newRow("unreadable date") << QByteArray("1  1:Yleinen  35-Foo-99  14:07  (0/0)  ") << 1
                                     << 1 << QDateTime() << 0 << 0 << 1;
}

void tst_OmenReader::headerFields() {
    QFETCH(QByteArray, firstLine);
    auto db = newSession();
    const std::optional<MessageRecord> m = onlyMessage(*db, omenMessage(firstLine));
    QVERIFY(m);
    QTEST(m->nbr, "nbr");
    QTEST(m->area, "area");
    QTEST(m->date, "date");
    QTEST(m->chainPrev, "chainPrev");
    QTEST(m->chainNext, "chainNext");
    QTEST(m->status, "status");
    QCOMPARE(m->folder, folder::Incoming);
    QCOMPARE(m->data, msgdata::NoChange);
    QVERIFY(!m->read);
}

void tst_OmenReader::messageFields_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QByteArray>("subject");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expectedFrom");
    QTest::addColumn<QString>("expectedTo");
    QTest::addColumn<QString>("expectedSubject");
    QTest::addColumn<QString>("expectedBody");
    QTest::newRow("header fields")
        << QByteArray("matti virtanen") << QByteArray("MAIJA M\x8EKI")
        << QByteArray("Re: Hei \x84iti") << QByteArray("Rivi 1\r\n") << u"Matti Virtanen"_s
        << u"Maija Mäki"_s << u"Re: Hei äiti"_s << u"Rivi 1\r\n"_s;
    QTest::newRow("Kaikki") << QByteArray("A") << QByteArray("Kaikki") << QByteArray("S")
                            << QByteArray("T") << u"A"_s << u"(kaikki)"_s << u"S"_s << u"T"_s;
    QTest::newRow("ALL") << QByteArray("A") << QByteArray("ALL") << QByteArray("S")
                         << QByteArray("T") << u"A"_s << u"(kaikki)"_s << u"S"_s << u"T"_s;
    QTest::newRow("empty fields") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                                  << u"(ei mitään)"_s << u"(ei mitään)"_s << u"(ei mitään)"_s
                                  << u" "_s;
    QTest::newRow("subject continued")
        << QByteArray("A") << QByteArray("B") << QByteArray("Lyhyt")
        << extendedLine("@SUBJECT:", "Hyvin pitk\x84 otsik") +
               extendedLine("@UFOLLOW:", "ko jatkuu") + "Teksti\r\n"
        << u"A"_s << u"B"_s << u"Hyvin pitkä otsikko jatkuu"_s << u"Teksti\r\n"_s;
    QTest::newRow("long names") << QByteArray("A") << QByteArray("B") << QByteArray("S")
                                << extendedLine("@TO     :", "kaikki") +
                                       extendedLine("@FROM   :", "maija-liisa pitk\x84nimi") +
                                       "Teksti"
                                << u"Maija-Liisa Pitkänimi"_s << u"(kaikki)"_s << u"S"_s
                                << u"Teksti"_s;
    QTest::newRow("unpadded line, LF") << QByteArray("A") << QByteArray("B") << QByteArray("S")
                                       << QByteArray("\xFF@TO     :Pekka\nTeksti") << u"A"_s
                                       << u"Pekka"_s << u"S"_s << u"Teksti"_s;
    QTest::newRow("receipt requested")
        << QByteArray("A") << QByteArray("B") << QByteArray("S")
        << extendedLine("@REQRR  :", "") + "Teksti" << u"A"_s << u"B"_s << u"S"_s << u"Teksti"_s;
    QTest::newRow("receipt with text")
        << QByteArray("A") << QByteArray("B") << QByteArray("S")
        << extendedLine("@ACKRR  :", "05-03-99 14:07") + "Viesti luettiin." << u"A"_s << u"B"_s
        << u"Lk: S"_s << u"Viesti luettiin."_s;
    QTest::newRow("receipt alone") << QByteArray("A") << QByteArray("B") << QByteArray("S")
                                   << extendedLine("@ACKRR  :", "05-03-99 14:07") << u"A"_s
                                   << u"B"_s << u"Lk: S"_s << u"05-03-99 14:07"_s;
    QTest::newRow("only extended lines")
        << QByteArray("A") << QByteArray("B") << QByteArray("S") << extendedLine("@SUBJECT:", "")
        << u"A"_s << u"B"_s << u"(ei mitään)"_s << u" "_s;
    QTest::newRow("tag at the very start is text")
        << QByteArray("A") << QByteArray("B") << QByteArray("S") << QByteArray("@TO     :x")
        << u"A"_s << u"B"_s << u"S"_s << u"@TO     :x"_s;
}

void tst_OmenReader::messageFields() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QByteArray, subject);
    QFETCH(QByteArray, body);
    auto db = newSession();
    const std::optional<MessageRecord> m =
        onlyMessage(*db, omenMessage(kFirstLine, from, to, subject, body));
    QVERIFY(m);
    QTEST(m->from, "expectedFrom");
    QTEST(m->to, "expectedTo");
    QTEST(m->subj, "expectedSubject");
    QTEST(m->body, "expectedBody");
}

// Systems open every header with the byte 1, put the byte 2 right after the subject, start the next
// message right after the byte 3 and end the file with the byte 26.
void tst_OmenReader::systemFramingBytes() {
    const auto framed = [](const QByteArray& firstLine, const QByteArray& subject) {
        return "\x01#" + firstLine + "\r\nMatti Virtanen => Kaikki\r\nSubj: " + subject +
               "\x02Teksti\r\n\x03";
    };
    auto db = newSession();
    const QByteArray messages = framed("1  1:Yleinen  05-Mar-99  14:07  (-/2)  ()", "Hei") +
                                framed("2  1:Yleinen  05-Mar-99  14:08  (1/-)  (R)", "Re: Hei") +
                                '\x1A';
    const ReadResult result = readData(*db, messages);
    QVERIFY(result.ok);
    QCOMPARE(result.messagesRead, 2);
    QVERIFY(result.notes.isEmpty());
    const std::optional<MessageRecord> first = db->message(1);
    const std::optional<MessageRecord> second = db->message(2);
    QVERIFY(first && second);
    QCOMPARE(first->nbr, 1);
    QCOMPARE(first->subj, u"Hei"_s);
    QCOMPARE(first->chainNext, 2);
    QCOMPARE(first->body, u"Teksti\r\n"_s);
    QCOMPARE(second->nbr, 2);
    QCOMPARE(second->subj, u"Re: Hei"_s);
    QCOMPARE(second->chainPrev, 1);
    QCOMPARE(second->status, 5);
    QCOMPARE(second->body, u"Teksti\r\n"_s);
}

void tst_OmenReader::unknownAreaGetsRecordOnce() {
    auto db = newSession();
    const QByteArray messages = omenMessage("1  1:Yleinen  05-Mar-99  14:07  (0/0)  ") +
                                omenMessage("2  17:Kadonnut  05-Mar-99  14:07  (0/0)  ") +
                                omenMessage("3  17:Kadonnut  05-Mar-99  14:07  (0/0)  ");
    const ReadResult result = readData(*db, messages);
    QVERIFY(result.ok);
    QCOMPARE(result.messagesRead, 3);
    QCOMPARE(db->areas(), (QList<AreaRecord>{{1, u"Yleinen"_s, 1, 79}, {2, u"17"_s, 17, 71}}));
    QCOMPARE(db->message(3)->area, 17);
}

void tst_OmenReader::damagedHeaderIsSkipped_data() {
    QTest::addColumn<QByteArray>("damaged");
    QTest::newRow("no arrow")
        << omenMessage("2  1:Y  05-Mar-99  14:07  (0/0)  ").replace(" => ", " -> ");
    QTest::newRow("no label") << omenMessage("2  1:Y  05-Mar-99  14:07  (0/0)  ", "A", "B", "")
                                     .replace("Aihe: ", "Aihe ");
    QTest::newRow("fields run together") << omenMessage("2  1:Y 05-Mar-99 14:07 (0/0)");
    QTest::newRow("no hash") << omenMessage().replace('#', ' ');
    QTest::newRow("header of one line") << QByteArray("#2  1:Y  05-Mar-99\x02Teksti\x03");
}

void tst_OmenReader::damagedHeaderIsSkipped() {
    QFETCH(QByteArray, damaged);
    auto db = newSession();
    const QByteArray messages = omenMessage("1  1:Y  05-Mar-99  14:07  (0/0)  ") + damaged +
                                omenMessage("3  1:Y  05-Mar-99  14:07  (0/0)  ");
    const ReadResult result = readData(*db, messages);
    QVERIFY(result.ok);
    QCOMPARE(result.messagesRead, 2);
    QCOMPARE(db->message(1)->nbr, 1);
    QCOMPARE(db->message(2)->nbr, 3);
    QCOMPARE(result.notes,
             QStringList{u"Yksi viesti jätettiin pois, koska sen otsikko oli vaurioitunut."_s});

    auto twice = newSession();
    const ReadResult counted = readData(*twice, damaged + damaged);
    QCOMPARE(
        counted.notes,
        QStringList{u"2 viestiä jätettiin pois, koska niiden otsikot olivat vaurioituneet."_s});
}

void tst_OmenReader::lastMessageWithoutClosingByte() {
    auto db = newSession();
    QByteArray messages = omenMessage() + omenMessage("2  1:Y  05-Mar-99  14:07  (0/0)  ");
    messages.chop(1);
    const ReadResult result = readData(*db, messages);
    QVERIFY(result.ok);
    QCOMPARE(result.messagesRead, 2);
    QCOMPARE(db->message(2)->body, u"Teksti\r\n"_s);
    QCOMPARE(result.notes,
             QStringList{u"Viestitiedoston NEWMSG12.TXT viimeinen viesti oli "
                         u"katkennut; sen teksti luettiin tiedoston loppuun asti."_s});
}

void tst_OmenReader::missingOrShortFiles_data() {
    QTest::addColumn<QString>("systemName");
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<QString>("messagesName");
    QTest::addColumn<QString>("error");
    const QByteArray system = systemFile("BBS", {{1, 1, "Yleinen"}});
    QTest::newRow("no system file") << QString() << system << u"newmsg12.txt"_s
                                    << u"Viestipaketista puuttuu tiedosto SYSTEM12.BBS."_s;
    QTest::newRow("other system's file") << u"System13.bbs"_s << system << u"newmsg12.txt"_s
                                         << u"Viestipaketista puuttuu tiedosto SYSTEM12.BBS."_s;
    QTest::newRow("no message file") << u"SYSTEM12.BBS"_s << system << QString()
                                     << u"Viestipaketista puuttuu tiedosto NEWMSG12.TXT."_s;
    QTest::newRow("system file without its name")
        << u"system12.bbs"_s << system.left(40) << u"NEWMSG12.TXT"_s
        << u"Viestipaketin tiedosto SYSTEM12.BBS on vaurioitunut."_s;
}

void tst_OmenReader::missingOrShortFiles() {
    QFETCH(QString, systemName);
    QFETCH(QByteArray, system);
    QFETCH(QString, messagesName);
    const QString folder = env_.path(u"work%1/"_s.arg(++counter_));
    QVERIFY(QDir().mkpath(folder));
    if (!systemName.isEmpty())
        QVERIFY(rilo::test::writeFile(folder + systemName, system));
    if (!messagesName.isEmpty())
        QVERIFY(rilo::test::writeFile(folder + messagesName, omenMessage()));
    const QStringList before = QDir(folder).entryList(QDir::Files);

    auto db = newSession();
    SilentProgress progress;
    const ReadResult result = OmenReader(*db, *settings_, progress, kNow).read(folder);
    QVERIFY(!result.ok);
    QTEST(result.error, "error");
    QCOMPARE(QDir(folder).entryList(QDir::Files), before);
}

void tst_OmenReader::progressCounter() {
    auto db = newSession();
    RecordingProgress progress;
    OmenReader reader(*db, *settings_, progress, kNow);
    const QByteArray system = systemFile("BBS", {{1, 1, "Yleinen"}});
    const QByteArray messages = omenMessage() + omenMessage() + omenMessage();
    QVERIFY(reader.readData(nullptr, system, nullptr, messages).ok);
    QCOMPARE(progress.maximum, 3);
    QCOMPARE(progress.values, (QList<int>{1, 2, 3}));
    QCOMPARE(progress.counters, (QStringList{u"1/3"_s, u"2/3"_s, u"3/3"_s}));

    auto empty = newSession();
    RecordingProgress none;
    const ReadResult result =
        OmenReader(*empty, *settings_, none, kNow).readData(nullptr, system, nullptr, "\r\n");
    QVERIFY(result.ok);
    QCOMPARE(none.maximum, 1);
    QVERIFY(none.counters.isEmpty());
    QCOMPARE(empty->areas().size(), 1);
}

void tst_OmenReader::cancelStopsBetweenMessages() {
    auto db = newSession();
    RecordingProgress progress;
    progress.cancelAfter = 1;
    const QByteArray system = systemFile("BBS", {{1, 1, "Yleinen"}});
    const ReadResult result =
        OmenReader(*db, *settings_, progress, kNow)
            .readData(nullptr, system, nullptr, omenMessage() + omenMessage());
    QVERIFY(!result.ok);
    QCOMPARE(result.error, u"Viestipaketin avaaminen keskeytettiin."_s);
    QCOMPARE(progress.counters, QStringList{u"1/2"_s});
}

void tst_OmenReader::readsAndRemovesWorkFolderFiles() {
    const QString folder = env_.path(u"work%1/"_s.arg(++counter_));
    const QList<std::pair<QString, QByteArray>> files = {
        {u"INFO12.BBS"_s, "ORIGIN:PCB-OMEN\r\nSELECT:ON\r\n"},
        {u"system12.bbs"_s, systemFile("Kuikka", {{1, 1, "Yleinen"}, {2, 1, "Toinen"}})},
        {u"BNames12.BBS"_s, "1:Yleinen keskustelu\r\n"},
        {u"NEWMSG12.TXT"_s, omenMessage() + omenMessage("2  2:T  05-Mar-99  14:07  (1/0)  ")},
        {u"BULLET12.BBS"_s, "tiedote"},
        {u"nfile12.bbs"_s, "tiedostot"},
        {u"SYSTEM13.BBS"_s, "toisen j\x84rjestelm\x84n"},
        {u"NEWS.TXT"_s, "uutiset"},
    };
    for (const auto& [name, bytes] : files)
        QVERIFY(rilo::test::writeFile(folder + name, bytes));

    auto db = newSession();
    SilentProgress progress;
    const ReadResult result = OmenReader(*db, *settings_, progress, kNow).read(folder);
    QVERIFY(result.ok);
    QVERIFY(result.notes.isEmpty());
    QCOMPARE(result.messagesRead, 2);
    QCOMPARE(db->session().bbsName, u"Kuikka"_s);
    QVERIFY(db->session().pcboard);
    QCOMPARE(db->session().selectArea, 1);
    QCOMPARE(db->areas().first().name, u"Yleinen keskustelu"_s);
    QCOMPARE(db->areas().last().name, u"Toinen"_s);
    QCOMPARE(db->message(2)->chainPrev, 1);
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             (QStringList{u"NEWS.TXT"_s, u"SYSTEM13.BBS"_s}));
}

void tst_OmenReader::everyTruncationIsRead() {
    // Cut anywhere, a packet is read without fault as far as it goes.
    auto db = newSession();
    Transaction transaction(db->database());
    const QByteArray system = systemFile("BBS", {{1, 1, "Yleinen"}, {300, 64, "Toinen"}});
    const QByteArray messages =
        omenMessage("1  1:Y  05-Mar-99  14:07  (1200/1210)  (PR)", "A", "B", "S",
                    extendedLine("@SUBJECT:", "Pitk\x84") + extendedLine("@UFOLLOW:", "jatko") +
                        extendedLine("@ACKRR  :", "x")) +
        omenMessage("2  300:T  31-Dec-99  23:59  (-1/0)  (R)");
    for (qsizetype size = 0; size <= messages.size(); ++size)
        QVERIFY2(readData(*db, messages.left(size), system).ok, qPrintable(QString::number(size)));
    for (qsizetype size = 41; size <= system.size(); ++size)
        QVERIFY(readData(*db, messages, system.left(size)).ok);
}

void tst_OmenReader::characterSets_data() {
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("charset");

    QTest::newRow("IBM") << QByteArray("C_SET:IBM\r\n")
                         << QByteArray("\x8Eiti s\x94i \x86"
                                       "bon")
                         << int(charset::Ibm);
    QTest::newRow("ISO") << QByteArray("C_SET:ISO\r\n")
                         << QByteArray("\xC4iti s\xF6i \xE5"
                                       "bon")
                         << int(charset::Latin1);
    QTest::newRow("SF7") << QByteArray("C_SET:SF7\r\n") << QByteArray("[iti s|i }bon")
                         << int(charset::Sf7);
}

// Headers, texts, area names and long area names are all read in the system's character set.
void tst_OmenReader::characterSets() {
    QFETCH(QByteArray, info);
    QFETCH(QByteArray, text);
    auto db = newSession();
    const QByteArray system = systemFile("BBS", {{1, 0x4F, text.left(4)}});
    const QByteArray names = "1:" + text + "\r\n";
    const QByteArray messages = omenMessage(kFirstLine, text, text, text, text + "\r\n");
    const ReadResult result = readData(*db, messages, system, &info, &names);
    QVERIFY2(result.ok, qPrintable(result.error));
    QTEST(db->session().charset, "charset");
    const QString expected = u"Äiti söi åbon"_s;
    QCOMPARE(db->areas().constFirst().name, expected);
    const std::optional<MessageRecord> m = db->message(1);
    QVERIFY(m);
    QCOMPARE(m->subj, expected);
    QCOMPARE(m->from, u"Äiti Söi Åbon"_s);
    QCOMPARE(m->to, u"Äiti Söi Åbon"_s);
    QCOMPARE(m->body, expected + u"\r\n"_s);
}

QTEST_APPLESS_MAIN(tst_OmenReader)
#include "tst_OmenReader.moc"
