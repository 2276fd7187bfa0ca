#include "TestEnvironment.h"

#include "import/QwkReader.h"
#include "store/Cp437.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

using namespace rilo::importer;
using namespace rilo::store;
using namespace Qt::StringLiterals;

namespace {

constexpr int kBlock = 128;
constexpr char kLineEnd = '\xe3';

QByteArray ibm(const QString& text) {
    return cp437::encode(text);
}

// A fixed-length field: the value cut or padded with spaces to length.
QByteArray field(const QByteArray& value, int length) {
    return value.leftJustified(length, ' ', true);
}

// The parts of a message header; the block count is filled in from the text unless given.
struct Header {
    char status = ' ';
    QByteArray number = "      1";
    QByteArray date = "06-15-24";
    QByteArray time = "13:45";
    QByteArray to = "ALL";
    QByteArray from = "MATTI MEIKALAINEN";
    QByteArray subject = "Testi";
    QByteArray reference = "       0";
    QByteArray blocks;
    int conference = 0;
};

// Text lines joined by the QWK line end and padded to whole blocks with pad.
QByteArray textBlocks(const QList<QByteArray>& lines, char pad = ' ') {
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + kLineEnd;
    const qsizetype rest = text.size() % kBlock;
    if (rest != 0)
        text += QByteArray(kBlock - rest, pad);
    return text;
}

QByteArray message(Header h, const QByteArray& text = {}) {
    if (h.blocks.isEmpty())
        h.blocks = QByteArray::number(1 + text.size() / kBlock);
    QByteArray block;
    block += h.status;
    block += field(h.number, 7);
    block += field(h.date, 8);
    block += field(h.time, 5);
    block += field(h.to, 25);
    block += field(h.from, 25);
    block += field(h.subject, 25);
    block += field({}, 12);
    block += field(h.reference, 8);
    block += field(h.blocks, 6);
    block += '\xe1';
    block += char(h.conference & 0xFF);
    block += char(h.conference >> 8);
    block += QByteArray(3, ' ');
    Q_ASSERT(block.size() == kBlock);
    return block + text;
}

// The title block followed by the messages.
// Blocks of random bytes (fixed seed), as a damaged file may hold in the middle.
QByteArray randomBlocks(int blocks) {
    QRandomGenerator random(64);
    QByteArray bytes(qsizetype(blocks) * 128, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

QByteArray messagesFile(const QList<QByteArray>& messages) {
    QByteArray file = field("Produced by tst_QwkReader", kBlock);
    for (const QByteArray& m : messages)
        file += m;
    return file;
}

// A PCBoard extended header line as written into a message text.
QByteArray extendedLine(const QByteArray& tag, const QByteArray& value) {
    return '\xff' + tag + field(value, 60) + 'N';
}

struct ControlOptions {
    QByteArray registration = "PCBOARD,KOE";
    QByteArray stamp = "06-15-2024,13:45:10";
    QByteArray total = "57";
    QList<QByteArray> conferences = {"0", "Pääalue", "12", "Yleinen", "300", "Ohjelmointi"};
    // Line 11; by default the number of pairs in conferences, minus one.
    QByteArray announced;
};

QByteArray controlFile(const ControlOptions& o = {}) {
    QList<QByteArray> lines = {
        "Testi-BBS",
        "Helsinki",
        "09-123 4567",
        ibm(u"Äke Ylläpitäjä"_s),
        o.registration,
        o.stamp,
        ibm(u"MATTI MEIKÄLÄINEN"_s),
        "MENU",
        "0",
        o.total,
        o.announced.isEmpty() ? QByteArray::number(o.conferences.size() / 2 - 1) : o.announced};
    for (const QByteArray& line : o.conferences)
        lines.append(ibm(QString::fromUtf8(line)));
    return lines.join("\r\n") + "\r\n";
}

QDateTime utc(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

class RecordingProgress : public ImportProgress {
public:
    void setStatus(int, const QString&) override {}
    void setMarker(int) override {}
    void setMaximum(int m) override { maximum = m; }
    void setValue(int v) override { values.append(v); }
    void setCounter(const QString& text) override { counters.append(text); }
    bool cancelRequested() const override {
        return cancelAfter >= 0 && counters.size() >= cancelAfter;
    }

    int maximum = -1;
    QList<int> values;
    QStringList counters;
    int cancelAfter = -1;
};

} // namespace

class tst_QwkReader : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlFileFillsSessionAndAreas_data();
    void controlFileFillsSessionAndAreas();
    void conferenceLists_data();
    void conferenceLists();
    void statusCharacters_data();
    void statusCharacters();
    void headerNumbers_data();
    void headerNumbers();
    void dates_data();
    void dates();
    void names_data();
    void names();
    void extendedLinesReplaceHeaderFields();
    void returnReceiptSubject();
    void replyPrefix_data();
    void replyPrefix();
    void bodies_data();
    void bodies();
    void unlistedConferenceGetsArea();
    void progressCountsMessages();
    void titleBlockOnly();
    void cancelStops();
    void damagedControlFile_data();
    void damagedControlFile();
    void controlFileEndsBeforeLastConference();
    void negativeConferenceCountIsTold();
    void damagedMessageFile_data();
    void damagedMessageFile();
    void readDeletesItsFiles();
    void missingFileKeepsWorkFolder_data();
    void missingFileKeepsWorkFolder();

private:
    ReadResult readData(const QByteArray& control, const QByteArray& messages);
    QList<MessageRecord> messages();
    MessageRecord onlyMessage(const QByteArray& message);

    std::unique_ptr<rilo::test::TestEnvironment> env_;
    std::unique_ptr<SessionDatabase> db_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<RecordingProgress> progress_;
};

void tst_QwkReader::init() {
    env_ = std::make_unique<rilo::test::TestEnvironment>();
    const QString path = env_->path(u"istunto.dks"_s);
    SessionDatabase::create(path);
    db_ = std::make_unique<SessionDatabase>(path);
    db_->beginBulkLoad(); // no test needs the file on disk; keeps each one fast
    SessionRecord session;
    session.archiver = archiver::Arj;
    session.bbsId = u"ID"_s;
    db_->saveSession(session);
    settings_ = std::make_unique<SettingsStore>(env_->path(u"rilo.ini"_s));
    progress_ = std::make_unique<RecordingProgress>();
}

void tst_QwkReader::cleanup() {
    db_.reset();
    settings_.reset();
    progress_.reset();
    env_.reset();
}

ReadResult tst_QwkReader::readData(const QByteArray& control, const QByteArray& messages) {
    QwkReader reader(*db_, *settings_, *progress_);
    return reader.readData(control, messages);
}

QList<MessageRecord> tst_QwkReader::messages() {
    QList<MessageRecord> result;
    Statement s =
        db_->database().prepare(QStringLiteral("SELECT %1 FROM \"Messages\" ORDER BY \"Index\"")
                                    .arg(QLatin1String(SessionDatabase::messageColumns())));
    while (s.next())
        result.append(SessionDatabase::readMessage(s));
    return result;
}

MessageRecord tst_QwkReader::onlyMessage(const QByteArray& message) {
    const ReadResult result = readData(controlFile(), messagesFile({message}));
    if (!result.ok || !result.notes.isEmpty() || messages().size() != 1) {
        qWarning() << result.error << result.notes;
        return {};
    }
    return messages().constFirst();
}

void tst_QwkReader::controlFileFillsSessionAndAreas_data() {
    QTest::addColumn<QByteArray>("registration");
    QTest::addColumn<QString>("bbsId");
    QTest::addColumn<bool>("pcboard");
    QTest::newRow("PCBoard") << QByteArray("PCBOARD,KOE") << u"KOE"_s << true;
    QTest::newRow("other registration") << QByteArray("00000,KOE") << u"KOE"_s << false;
    QTest::newRow("lower case is not PCBoard") << QByteArray("pcboard,KOE") << u"KOE"_s << false;
    QTest::newRow("no identifier keeps the packet's") << QByteArray("00000") << u"ID"_s << false;
}

void tst_QwkReader::controlFileFillsSessionAndAreas() {
    QFETCH(QByteArray, registration);
    QFETCH(QString, bbsId);
    QFETCH(bool, pcboard);
    ControlOptions options;
    options.registration = registration;
    const ReadResult result = readData(controlFile(options), messagesFile({}));
    QVERIFY2(result.ok, qPrintable(result.error));

    const SessionRecord session = db_->session();
    QCOMPARE(session.bbsName, u"Testi-BBS"_s);
    QCOMPARE(session.sysop, u"Äke Ylläpitäjä"_s);
    QCOMPARE(session.user, u"Matti Meikäläinen"_s);
    QCOMPARE(session.bbsId, bbsId);
    QCOMPARE(session.pcboard, pcboard);
    QCOMPARE(session.created, utc(2024, 6, 15, 13, 45));
    QCOMPARE(session.lastRead, 1);
    QCOMPARE(session.format, packetformat::Qwk);
    QCOMPARE(session.archiver, archiver::Arj);
    QCOMPARE(session.charset, charset::Ibm);
    QCOMPARE(session.chains, 0);
    QCOMPARE(session.selectArea, 0);

    const QList<AreaRecord> areas = db_->areas();
    QCOMPARE(areas.size(), 3);
    const QStringList names = {u"Pääalue"_s, u"Yleinen"_s, u"Ohjelmointi"_s};
    const QList<int> numbers = {0, 12, 300};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(areas[i].name, names[i]);
        QCOMPARE(areas[i].nbr, numbers[i]);
        QCOMPARE(areas[i].status, 71);
    }
}

void tst_QwkReader::conferenceLists_data() {
    QTest::addColumn<QByteArray>("announced");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<QStringList>("areas");
    QTest::newRow("out of order, empty name")
        << QByteArray("2") << QList<QByteArray>{"12", "Yleinen", "0", "", "300", "Ohjelmointi"}
        << QStringList{u"12 Yleinen"_s, u"0 "_s, u"300 Ohjelmointi"_s};
    QTest::newRow("names alone") << QByteArray("1")
                                 << QList<QByteArray>{"Main Board", "General Discussion"}
                                 << QStringList{u"0 Main Board"_s, u"1 General Discussion"_s};
    QTest::newRow("name alone, then file names")
        << QByteArray("0") << QList<QByteArray>{"Main Board", "WELCOME.ANS", "NEWS"}
        << QStringList{u"0 Main Board"_s};
    QTest::newRow("no conferences")
        << QByteArray("-1") << QList<QByteArray>{"HELLO"} << QStringList();
}

void tst_QwkReader::conferenceLists() {
    QFETCH(QByteArray, announced);
    QFETCH(QList<QByteArray>, lines);
    ControlOptions options;
    options.announced = announced;
    options.conferences = lines;
    const ReadResult result = readData(controlFile(options), messagesFile({}));
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.notes.isEmpty());
    QStringList areas;
    for (const AreaRecord& area : db_->areas()) {
        QCOMPARE(area.status, 71);
        areas.append(QString::number(area.nbr) + u' ' + area.name);
    }
    QTEST(areas, "areas");
}

void tst_QwkReader::statusCharacters_data() {
    QTest::addColumn<char>("character");
    QTest::addColumn<int>("status");
    const QList<std::pair<char, int>> table = {{' ', 1},   {'-', 5},   {'+', 6},  {'*', 10},
                                               {'~', 126}, {'`', 130}, {'!', 16}, {'$', 16},
                                               {'%', 16},  {'#', 20},  {'^', 20}, {'X', 0}};
    for (const auto& [character, status] : table)
        QTest::newRow(QByteArray(1, character).constData()) << character << status;
}

void tst_QwkReader::statusCharacters() {
    QFETCH(char, character);
    QFETCH(int, status);
    Header h;
    h.status = character;
    QCOMPARE(onlyMessage(message(h)).status, status);
}

void tst_QwkReader::headerNumbers_data() {
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QByteArray>("reference");
    QTest::addColumn<QByteArray>("blocks");
    QTest::addColumn<int>("conference");
    QTest::addColumn<int>("nbr");
    QTest::addColumn<int>("chainPrev");
    QTest::newRow("right-justified") << QByteArray("   1234") << QByteArray("    1200")
                                     << QByteArray("     1") << 258 << 1234 << 1200;
    QTest::newRow("left-justified") << QByteArray("1234   ") << QByteArray("1200    ")
                                    << QByteArray("1     ") << 2001 << 1234 << 1200;
    QTest::newRow("seven digits") << QByteArray("9876543") << QByteArray("9876542")
                                  << QByteArray("1") << 65535 << 9876543 << 9876542;
    // A reference past 32,767 is stored as the number it stands for.
    QTest::newRow("negative reference")
        << QByteArray("5") << QByteArray("-1") << QByteArray("1") << 0 << 5 << 65535;
}

void tst_QwkReader::headerNumbers() {
    QFETCH(QByteArray, number);
    QFETCH(QByteArray, reference);
    QFETCH(QByteArray, blocks);
    QFETCH(int, conference);
    QFETCH(int, nbr);
    QFETCH(int, chainPrev);
    Header h;
    h.number = number;
    h.reference = reference;
    h.blocks = blocks;
    h.conference = conference;
    const MessageRecord m = onlyMessage(message(h));
    QCOMPARE(m.nbr, nbr);
    QCOMPARE(m.chainPrev, chainPrev);
    QCOMPARE(m.area, conference);
    QCOMPARE(m.folder, folder::Incoming);
    QCOMPARE(m.read, false);
    QCOMPARE(m.data, msgdata::NoChange);
    QCOMPARE(m.chainNext, 0);
}

void tst_QwkReader::dates_data() {
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("dashes") << QByteArray("06-15-24") << QByteArray("13:45")
                            << utc(2024, 6, 15, 13, 45);
    QTest::newRow("slashes") << QByteArray("12/31/99") << QByteArray("23:59")
                             << utc(1999, 12, 31, 23, 59);
    QTest::newRow("79 is 2079") << QByteArray("01-02-79") << QByteArray("00:00")
                                << utc(2079, 1, 2, 0, 0);
    QTest::newRow("80 is 1980") << QByteArray("01-02-80") << QByteArray("08:05")
                                << utc(1980, 1, 2, 8, 5);
    QTest::newRow("no such day") << QByteArray("02-30-24") << QByteArray("13:45") << QDateTime();
    QTest::newRow("no date") << QByteArray("        ") << QByteArray("     ") << QDateTime();
    QTest::newRow("bad time is midnight")
        << QByteArray("06-15-24") << QByteArray("xx:yy") << utc(2024, 6, 15, 0, 0);
}

void tst_QwkReader::dates() {
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, time);
    QFETCH(QDateTime, expected);
    Header h;
    h.date = date;
    h.time = time;
    const MessageRecord m = onlyMessage(message(h));
    QCOMPARE(m.date.isValid(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(m.date, expected);
}

void tst_QwkReader::names_data() {
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("subject");
    QTest::addColumn<QString>("storedTo");
    QTest::addColumn<QString>("storedFrom");
    QTest::addColumn<QString>("storedSubject");
    QTest::newRow("ALL") << QByteArray("ALL") << QByteArray("PEKKA") << QByteArray("Aihe")
                         << u"(kaikki)"_s << u"Pekka"_s << u"Aihe"_s;
    QTest::newRow("KAIKILLE") << QByteArray("KAIKILLE") << QByteArray("x") << QByteArray("y")
                              << u"(kaikki)"_s << u"X"_s << u"y"_s;
    QTest::newRow("empty fields") << QByteArray() << QByteArray() << QByteArray() << u"(kaikki)"_s
                                  << u"(ei mitään)"_s << u"(ei mitään)"_s;
    QTest::newRow("code page 437")
        << ibm(u"PEKKA PÖLLÖ"_s) << ibm(u"äKE-OLLI"_s) << ibm(u"Hyvää päivää"_s) << u"Pekka Pöllö"_s
        << u"Äke-Olli"_s << u"Hyvää päivää"_s;
    QTest::newRow("zero padding") << QByteArray("MATTI\0\0\0", 8) << QByteArray("LIISA")
                                  << QByteArray("Aihe\0\0", 6) << u"Matti"_s << u"Liisa"_s
                                  << u"Aihe"_s;
}

void tst_QwkReader::names() {
    QFETCH(QByteArray, to);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, subject);
    Header h;
    h.to = to;
    h.from = from;
    h.subject = subject;
    const MessageRecord m = onlyMessage(message(h, textBlocks({"Hei"})));
    QTEST(m.to, "storedTo");
    QTEST(m.from, "storedFrom");
    QTEST(m.subj, "storedSubject");
}

void tst_QwkReader::extendedLinesReplaceHeaderFields() {
    Header h;
    h.from = "HEADER FROM";
    h.to = "HEADER TO";
    h.subject = "Header subject";
    const QByteArray text = textBlocks({
        extendedLine("@UMSGID :", "<1234@example>"),
        extendedLine("@FROM   :", "MATTI MEIKALAINEN VANHEMPI JA VIELA PITEMPI NIMI"),
        extendedLine("@TO     :", "LIISA"),
        extendedLine("@SUBJECT:", "Pitka aihe joka ei mahdu otsakkeen kahteenkymmeneenviiteen"),
        extendedLine("@UFOLLOW:", " merkkiin"),
        extendedLine("@REQRR  :", ""),
        "Hei Liisa!",
        "Toinen rivi.",
    });
    const MessageRecord m = onlyMessage(message(h, text));
    QCOMPARE(m.from, u"Matti Meikalainen Vanhempi Ja Viela Pitempi Nimi"_s);
    QCOMPARE(m.to, u"Liisa"_s);
    QCOMPARE(m.subj, u"Pitka aihe joka ei mahdu otsakkeen kahteenkymmeneenviiteenmerkkiin"_s);
    QCOMPARE(m.body, u"Hei Liisa!\r\nToinen rivi.\r\n"_s);
}

void tst_QwkReader::returnReceiptSubject() {
    Header h;
    h.subject = "Kokous";
    const QByteArray text =
        textBlocks({extendedLine("@ACKRR  :", "Luettu 06-15-24 14:00"), "Viesti luettiin."});
    const MessageRecord m = onlyMessage(message(h, text));
    QCOMPARE(m.subj, u"Lk: Kokous"_s);
    QCOMPARE(m.body, u"Viesti luettiin.\r\n"_s);
}

void tst_QwkReader::replyPrefix_data() {
    QTest::addColumn<int>("addRe");
    QTest::addColumn<QByteArray>("subject");
    QTest::addColumn<QString>("stored");
    QTest::newRow("AddRe 0 drops RE:") << 0 << QByteArray("RE: Asia") << u"Asia"_s;
    QTest::newRow("AddRe 0 drops re: without space") << 0 << QByteArray("re:Asia") << u"Asia"_s;
    QTest::newRow("AddRe 0 keeps other words") << 0 << QByteArray("Rekisteri") << u"Rekisteri"_s;
    QTest::newRow("AddRe 1 keeps RE:") << 1 << QByteArray("RE: Asia") << u"RE: Asia"_s;
}

void tst_QwkReader::replyPrefix() {
    QFETCH(int, addRe);
    QFETCH(QByteArray, subject);
    settings_->save(settings::AddRe, addRe);
    Header h;
    h.subject = subject;
    QTEST(onlyMessage(message(h)).subj, "stored");
}

void tst_QwkReader::bodies_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("body");
    QTest::newRow("header only") << QByteArray() << u" "_s;
    QTest::newRow("space padding") << textBlocks({"eka", "toka"}) << u"eka\r\ntoka\r\n"_s;
    QTest::newRow("zero padding") << textBlocks({"eka", "toka"}, '\0') << u"eka\r\ntoka\r\n"_s;
    QTest::newRow("padding only") << QByteArray(kBlock, '\0') << u" "_s;
    QTest::newRow("code page 437")
        << textBlocks({ibm(u"Hyvää yötä ░▒▓"_s)}) << u"Hyvää yötä ░▒▓\r\n"_s;
    QTest::newRow("two blocks") << textBlocks({QByteArray(200, 'a'), "loppu"})
                                << QString(200, u'a') + u"\r\nloppu\r\n"_s;
}

void tst_QwkReader::bodies() {
    QFETCH(QByteArray, text);
    QTEST(onlyMessage(message(Header(), text)).body, "body");
}

void tst_QwkReader::unlistedConferenceGetsArea() {
    ControlOptions options;
    options.conferences = {"0", "Pääalue", "1", "Yleinen"};
    Header inUnlisted;
    inUnlisted.conference = 300;
    Header inListed;
    inListed.conference = 1;
    const ReadResult result =
        readData(controlFile(options),
                 messagesFile({message(inUnlisted), message(inListed), message(inUnlisted)}));
    QVERIFY(result.ok);
    QCOMPARE(result.messagesRead, 3);
    const QList<AreaRecord> areas = db_->areas();
    QCOMPARE(areas.size(), 3);
    QCOMPARE(areas[2].name, u"300"_s);
    QCOMPARE(areas[2].nbr, 300);
    QCOMPARE(areas[2].status, 71);
}

void tst_QwkReader::progressCountsMessages() {
    const ReadResult result = readData(
        controlFile(), messagesFile({message(Header()), message(Header(), textBlocks({"a", "b"})),
                                     message(Header(), QByteArray(2 * kBlock, 'x'))}));
    QVERIFY(result.ok);
    QCOMPARE(result.messagesRead, 3);
    QCOMPARE(progress_->maximum, 6);
    QCOMPARE(progress_->values, (QList<int>{1, 3, 6}));
    QCOMPARE(progress_->counters, (QStringList{u"1/57"_s, u"2/57"_s, u"3/57"_s}));
}

void tst_QwkReader::titleBlockOnly() {
    const ReadResult result = readData(controlFile(), messagesFile({}));
    QVERIFY(result.ok);
    QVERIFY(result.notes.isEmpty());
    QCOMPARE(result.messagesRead, 0);
    QCOMPARE(progress_->maximum, 1);
    QCOMPARE(db_->areas().size(), 3);
}

void tst_QwkReader::cancelStops() {
    progress_->cancelAfter = 1;
    const ReadResult result =
        readData(controlFile(), messagesFile({message(Header()), message(Header())}));
    QVERIFY(!result.ok);
    QCOMPARE(result.error, u"Viestipaketin avaaminen keskeytettiin."_s);
    QCOMPARE(progress_->counters.size(), 1);
}

void tst_QwkReader::damagedControlFile_data() {
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QString>("error");
    const QByteArray whole = controlFile();
    const QList<QByteArray> lines = whole.split('\n');
    QTest::newRow("empty") << QByteArray() << u"siitä puuttuu rivejä"_s;
    QTest::newRow("ten lines") << lines.mid(0, 10).join('\n') << u"siitä puuttuu rivejä"_s;
    QTest::newRow("number without name") << lines.mid(0, 16).join('\n') + '\n'
                                         << u"alueen 300 nimi puuttuu"_s;
}

void tst_QwkReader::damagedControlFile() {
    QFETCH(QByteArray, control);
    QFETCH(QString, error);
    const ReadResult result = readData(control, messagesFile({message(Header())}));
    QVERIFY(!result.ok);
    QVERIFY2(result.error.startsWith(u"Viestipaketin tiedosto CONTROL.DAT on vajaa"_s),
             qPrintable(result.error));
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
}

void tst_QwkReader::controlFileEndsBeforeLastConference() {
    // Line 11 announces three conferences; the file lists two pairs (and uses bare LF ends).
    const QByteArray control = controlFile().split('\n').mid(0, 15).join('\n');
    const ReadResult result = readData(control, messagesFile({message(Header())}));
    QVERIFY(result.ok);
    QCOMPARE(db_->areas().size(), 2);
    QCOMPARE(result.notes,
             QStringList{u"Viestipaketin tiedostosta CONTROL.DAT puuttuu 1 alueen tiedot."_s});
}

void tst_QwkReader::negativeConferenceCountIsTold() {
    ControlOptions options;
    options.announced = "-5";
    const ReadResult result = readData(controlFile(options), messagesFile({message(Header())}));
    QVERIFY(result.ok);
    QCOMPARE(result.messagesRead, 1);
    QCOMPARE(result.notes, QStringList{u"Viestipaketin tiedostossa CONTROL.DAT alueiden määrä on "
                                       u"virheellinen; alueet otettiin viesteistä."_s});
}

void tst_QwkReader::damagedMessageFile_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("messagesRead");
    QTest::addColumn<QStringList>("notes");
    Header first;
    first.number = "1";
    Header second;
    second.number = "2";
    const QByteArray one = message(first, textBlocks({"yksi"}));
    const QByteArray two = message(second, textBlocks({"kaksi"}));
    Header badCount = second;
    badCount.blocks = "abc";
    Header zeroCount = second;
    zeroCount.blocks = "0";
    Header tooLong = second;
    tooLong.blocks = "5";
    const QString skippedOne = u"Viestipaketista ohitettiin 1 vahingoittunut lohko."_s;

    QTest::newRow("zero block between messages")
        << messagesFile({one, QByteArray(kBlock, '\0'), two}) << 2 << QStringList{skippedOne};
    QTest::newRow("block count not a number")
        << messagesFile({message(badCount), one, two}) << 2 << QStringList{skippedOne};
    QTest::newRow("two bad blocks")
        << messagesFile({one, message(zeroCount), QByteArray(kBlock, '\0'), two}) << 2
        << QStringList{u"Viestipaketista ohitettiin 2 vahingoittunutta lohkoa."_s};
    QTest::newRow("last message cut short")
        << messagesFile({one, message(tooLong, textBlocks({"kesken"}))}) << 1
        << QStringList{u"Viestipaketin tiedosto MESSAGES.DAT päättyy kesken viestin; viestit "
                       u"ennen sitä luettiin."_s};
    QTest::newRow("partial last block ignored")
        << messagesFile({one, two}) + QByteArray(50, 'x') << 2
        << QStringList{u"Viestipaketin tiedosto MESSAGES.DAT päättyy kesken lohkon; vajaa lohko "
                       u"ohitettiin."_s};
    QTest::newRow("random bytes between messages")
        << messagesFile({one}) + randomBlocks(512) + messagesFile({two}).mid(128) << 2
        << QStringList{u"Viestipaketista ohitettiin 512 vahingoittunutta lohkoa."_s};
    QTest::newRow("shorter than the title block") << QByteArray(60, ' ') << 0 << QStringList();
}

void tst_QwkReader::damagedMessageFile() {
    QFETCH(QByteArray, file);
    const ReadResult result = readData(controlFile(), file);
    QVERIFY(result.ok);
    QTEST(result.messagesRead, "messagesRead");
    QTEST(result.notes, "notes");
    const QList<MessageRecord> stored = messages();
    QCOMPARE(stored.size(), result.messagesRead);
    for (int i = 0; i < stored.size(); ++i)
        QCOMPARE(stored[i].nbr, i + 1);
}

void tst_QwkReader::readDeletesItsFiles() {
    const QString work = env_->path(u"Työkansio/"_s);
    QVERIFY(rilo::test::writeFile(work + u"control.dat"_s, controlFile()));
    QVERIFY(rilo::test::writeFile(work + u"Messages.Dat"_s, messagesFile({message(Header())})));
    QVERIFY(rilo::test::writeFile(work + u"000.NDX"_s, "x"));
    QVERIFY(rilo::test::writeFile(work + u"300.ndx"_s, "x"));
    QVERIFY(rilo::test::writeFile(work + u"DOOR.ID"_s, "x"));
    QwkReader reader(*db_, *settings_, *progress_);
    const ReadResult result = reader.read(work);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.messagesRead, 1);
    QCOMPARE(QDir(work).entryList(QDir::Files), QStringList{u"DOOR.ID"_s});
}

void tst_QwkReader::missingFileKeepsWorkFolder_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("error");
    QTest::newRow("no control file") << QStringList{u"MESSAGES.DAT"_s, u"000.NDX"_s}
                                     << u"Viestipaketista puuttuu tiedosto CONTROL.DAT."_s;
    QTest::newRow("no message file") << QStringList{u"CONTROL.DAT"_s, u"000.NDX"_s}
                                     << u"Viestipaketista puuttuu tiedosto MESSAGES.DAT."_s;
}

void tst_QwkReader::missingFileKeepsWorkFolder() {
    QFETCH(QStringList, files);
    const QString work = env_->path(u"work/"_s);
    for (const QString& name : files) {
        const QByteArray bytes = name == u"CONTROL.DAT"_s    ? controlFile()
                                 : name == u"MESSAGES.DAT"_s ? messagesFile({message(Header())})
                                                             : QByteArray("x");
        QVERIFY(rilo::test::writeFile(work + name, bytes));
    }
    QwkReader reader(*db_, *settings_, *progress_);
    const ReadResult result = reader.read(work);
    QVERIFY(!result.ok);
    QTEST(result.error, "error");
    files.sort();
    QCOMPARE(QDir(work).entryList(QDir::Files, QDir::Name), files);
    QCOMPARE(db_->areas().size(), 0);
}

QTEST_APPLESS_MAIN(tst_QwkReader)
#include "tst_QwkReader.moc"
