#include "TestEnvironment.h"

#include "reply/OmenReplyWriter.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

#include <QDir>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <utility>

using namespace rilo::importer;
using namespace rilo::reply;
using namespace rilo::store;
using namespace rilo::test;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRecord = 150;

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int v : values)
        result.append(char(v));
    return result;
}

// A 150-byte header record: the given bytes at their offsets, zeros elsewhere.
QByteArray record(std::initializer_list<std::pair<int, QByteArray>> parts) {
    QByteArray result(kRecord, '\0');
    for (const auto& [offset, part] : parts)
        result.replace(offset, part.size(), part);
    return result;
}

// Length byte and text of a record's text field.
QByteArray field(const QByteArray& text) {
    return char(text.size()) + text;
}

// An extended header line as the mail system reads it.
QByteArray extendedLine(const QByteArray& tag, const QByteArray& value) {
    return '\xFF' + tag + value.leftJustified(60, ' ') + "N\r\n";
}

const QByteArray kReceiptLine = extendedLine("@REQRR  :", "Caller has requested a Return Receipt");
// "Matti Meikäläinen" in code page 437.
const QByteArray kMatti = "Matti Meik\x84l\x84inen";
const QString kFileList = u"returnAB; headerAB.bbs; MsgAB*.txt; TrashAB.pst; Wordskip.pst"_s;

MessageRecord outgoing(const QString& to, int status = msgstatus::Public) {
    MessageRecord m;
    m.folder = folder::Outbox;
    m.status = status;
    m.area = 7;
    m.chainPrev = 1234;
    m.subj = u"Vs: Myydään"_s;
    m.from = u"Liisa Virtanen"_s;
    m.to = to;
    m.date = QDateTime(QDate(2024, 5, 17), QTime(9, 41), Qt::UTC);
    m.body = u"Hyvää yötä"_s;
    return m;
}

// An incoming message held in the outbox for a decision.
MessageRecord heldMessage(int status, int area, int nbr, int data = 0) {
    MessageRecord m = outgoing(u"Matti Meikäläinen"_s, msgstatus::Public | status);
    m.data = data;
    m.area = area;
    m.nbr = nbr;
    m.chainPrev = 0;
    return m;
}

class RecordingProgress : public SilentProgress {
public:
    void setMaximum(int value) override { maximum = value; }
    void setValue(int value) override { values.append(value); }
    void setCounter(const QString& text) override { counters.append(text); }

    int maximum = -1;
    QList<int> values;
    QStringList counters;
};

// A session with BBSid "AB", its settings and an empty reply folder.
class Fixture {
public:
    Fixture(const TestEnvironment& env, int n, bool pcboard = false, int selectArea = 0)
        : folder(env.path(u"reply%1/"_s.arg(n))) {
        const QString path = env.path(u"s%1.dks"_s.arg(n));
        SessionDatabase::create(path);
        db = std::make_unique<SessionDatabase>(path);
        SessionRecord session;
        session.format = packetformat::Omen;
        session.bbsId = u"AB"_s;
        session.pcboard = pcboard;
        session.selectArea = selectArea;
        db->saveSession(session);
        settings = std::make_unique<SettingsStore>(env.path(u"s%1.ini"_s.arg(n)));
        QDir().mkpath(folder);
    }

    void add(const MessageRecord& m) { db->addMessage(m); }
    ReplyWriteResult write() { return OmenReplyWriter(*db, *settings, progress).write(folder); }
    QByteArray file(const QString& name) const { return readFile(folder + name); }
    QByteArray header(int n) const { return file(u"headerAB.bbs"_s).mid(n * kRecord, kRecord); }
    void put(const QString& name, const QByteArray& content) const {
        QVERIFY(writeFile(folder + name, content));
    }
    QStringList names() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    std::unique_ptr<SessionDatabase> db;
    std::unique_ptr<SettingsStore> settings;
    RecordingProgress progress;
    QString folder;
};

} // namespace

class tst_OmenReplyWriter : public QObject {
    Q_OBJECT

private slots:
    void newMessage_data();
    void newMessage();
    void textFieldsAreCutToTheirWidths();
    void everybodyIsWrittenAsAll();
    void bodyFile_data();
    void bodyFile();
    void copiesAndDecisionsShareTheNumbering();
    void decision_data();
    void decision();
    void filterFiles_data();
    void filterFiles();
    void characterSets_data();
    void characterSets();
    void areaSelection_data();
    void areaSelection();
    void appendsToEarlierReply_data();
    void appendsToEarlierReply();
    void damagedEarlierHeaderIsRefused();
    void writeFailureLeavesEarlierReply_data();
    void writeFailureLeavesEarlierReply();

private:
    TestEnvironment env_;
    int counter_ = 0;
};

void tst_OmenReplyWriter::newMessage_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("chainPrev");
    QTest::addColumn<QByteArray>("head");
    // Bytes 142-145: the area's high byte, a zero, the answered number's high half.
    QTest::addColumn<QByteArray>("tail");

    const QByteArray none = bytes({0, 0, 0, 0});
    QTest::newRow("public in area 7 answering 1234")
        << msgstatus::Public << 7 << 1234 << bytes({1, 7, 0, 210, 4}) << none;
    QTest::newRow("private in area 300 answering nothing: high byte at 2 and 142")
        << msgstatus::Private << 300 << 0 << bytes({17, 44, 1, 0, 0}) << bytes({1, 0, 0, 0});
    QTest::newRow("private with read mark and receipt")
        << (msgstatus::Private | msgstatus::ReadMark | msgstatus::ReturnReceipt) << 7 << 65535
        << bytes({17, 7, 0, 255, 255}) << none;
    QTest::newRow("answering 70001: the number's high half at the end")
        << msgstatus::Public << 7 << 70001 << bytes({1, 7, 0, 0x71, 0x11}) << bytes({0, 0, 1, 0});
}

void tst_OmenReplyWriter::newMessage() {
    QFETCH(int, status);
    QFETCH(int, area);
    QFETCH(int, chainPrev);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);

    Fixture f(env_, ++counter_);
    MessageRecord m = outgoing(u"Matti Meikäläinen"_s, status);
    m.area = area;
    m.chainPrev = chainPrev;
    f.add(m);

    const ReplyWriteResult result = f.write();
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.written, 1);
    QCOMPARE(result.fileList, kFileList);
    QCOMPARE(f.file(u"headerAB.bbs"_s), record({{0, head},
                                                {5, field(kMatti)},
                                                {41, field("Vs: Myyd\x84\x84n")},
                                                {121, field("Liisa Virtanen")},
                                                {142, tail}}));
    QCOMPARE(f.names(), (QStringList{u"TrashAB.pst"_s, u"Wordskip.pst"_s, u"headerAB.bbs"_s,
                                     u"msgAB00.txt"_s}));
    QVERIFY(f.file(u"msgAB00.txt"_s).endsWith("Hyv\x84\x84 y\x94t\x84\r\n"));
    QCOMPARE(f.progress.maximum, 1);
    QCOMPARE(f.progress.counters, (QStringList{u"0/1"_s, u"1/1"_s}));
}

void tst_OmenReplyWriter::textFieldsAreCutToTheirWidths() {
    Fixture f(env_, ++counter_);
    const QByteArray to = QByteArray("Vastaanottaja").leftJustified(40, 'x');
    const QByteArray subject = QByteArray("Aihe").leftJustified(80, 'y');
    const QByteArray from = QByteArray("Lahettaja").leftJustified(25, 'z');
    MessageRecord m = outgoing(QString::fromLatin1(to));
    m.subj = QString::fromLatin1(subject);
    m.from = QString::fromLatin1(from);
    f.add(m);

    QVERIFY(f.write().ok);
    QCOMPARE(f.header(0), record({{0, bytes({1, 7, 0, 210, 4})},
                                  {5, char(35) + to.left(35)},
                                  {41, char(72) + subject.left(72)},
                                  {121, char(20) + from.left(20)}}));
}

void tst_OmenReplyWriter::everybodyIsWrittenAsAll() {
    Fixture f(env_, ++counter_, true);
    f.add(outgoing(u"(kaikki)"_s));

    QVERIFY(f.write().ok);
    QCOMPARE(f.header(0), record({{0, bytes({1, 7, 0, 210, 4})},
                                  {5, field("All")},
                                  {41, field("Vs: Myyd\x84\x84n")},
                                  {121, field("Liisa Virtanen")}}));
    QCOMPARE(f.file(u"msgAB00.txt"_s), QByteArray("Hyv\x84\x84 y\x94t\x84\r\n"));
}

void tst_OmenReplyWriter::bodyFile_data() {
    QTest::addColumn<bool>("pcboard");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("expected");

    const QString name35 = u"Matti Meikäläinen"_s.leftJustified(35, u'x');
    const QString name36 = u"Matti Meikäläinen"_s.leftJustified(36, u'x');
    const QString name70 = u"Matti Meikäläinen"_s.leftJustified(70, u'x');
    const QByteArray body = "Rivi\r\nHyv\x84\x84 y\x94t\x84\r\n";
    const QString text = u"Rivi\r\nHyvää yötä"_s;
    const int plain = msgstatus::Public;
    const int receipt = msgstatus::Public | msgstatus::ReturnReceipt;

    QTest::newRow("text and a line end") << false << name36 << plain << text << body;
    QTest::newRow("stray line feeds get carriage returns")
        << false << u"Matti"_s << plain << u"Rivi\nHyvää yötä"_s << body;
    QTest::newRow("PCBoard, addressee fits the header") << true << name35 << plain << text << body;
    QTest::newRow("PCBoard, addressee longer than the header")
        << true << name36 << plain << text
        << extendedLine("@TO     :", kMatti.leftJustified(36, 'x')) + body;
    QTest::newRow("PCBoard, addressee cut to the line's field")
        << true << name70 << plain << text
        << extendedLine("@TO     :", kMatti.leftJustified(60, 'x')) + body;
    QTest::newRow("return receipt without PCBoard")
        << false << name36 << receipt << text << kReceiptLine + body;
    QTest::newRow("PCBoard addressee line, then return receipt")
        << true << name36 << receipt << text
        << extendedLine("@TO     :", kMatti.leftJustified(36, 'x')) + kReceiptLine + body;
}

void tst_OmenReplyWriter::bodyFile() {
    QFETCH(bool, pcboard);
    QFETCH(QString, to);
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QByteArray, expected);

    Fixture f(env_, ++counter_, pcboard);
    MessageRecord m = outgoing(to, status);
    m.body = body;
    f.add(m);

    QVERIFY(f.write().ok);
    QCOMPARE(f.file(u"msgAB00.txt"_s), expected);
}

void tst_OmenReplyWriter::copiesAndDecisionsShareTheNumbering() {
    Fixture f(env_, ++counter_);
    f.add(heldMessage(msgstatus::DeletePending, 7, 1234));
    // Moved back to the area it came from: held, but nothing to tell the mail system.
    f.add(heldMessage(0, 7, 1235));
    f.add(outgoing(u"Matti Meikäläinen; Liisa Virtanen;Pekka"_s));

    const ReplyWriteResult result = f.write();
    QVERIFY(result.ok);
    QCOMPARE(result.written, 4);
    QCOMPARE(f.file(u"headerAB.bbs"_s).size(), 4 * kRecord);
    QCOMPARE(f.header(0), record({{0, bytes({2, 7, 0, 210, 4})}, {5, field(kMatti)}}));
    const QList<QByteArray> addressees{kMatti, "Liisa Virtanen", "Pekka"};
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(f.header(n), record({{0, bytes({1, 7, 0, 210, 4})},
                                      {5, field(addressees[n - 1])},
                                      {41, field("Vs: Myyd\x84\x84n")},
                                      {121, field("Liisa Virtanen")}}));
        QCOMPARE(f.file(u"msgAB0%1.txt"_s.arg(n)), QByteArray("Hyv\x84\x84 y\x94t\x84\r\n"));
    }
    QCOMPARE(f.names(), (QStringList{u"TrashAB.pst"_s, u"Wordskip.pst"_s, u"headerAB.bbs"_s,
                                     u"msgAB01.txt"_s, u"msgAB02.txt"_s, u"msgAB03.txt"_s}));
    QCOMPARE(f.progress.maximum, 5);
    QCOMPARE(f.progress.values, (QList<int>{0, 1, 2, 3, 4, 5}));
    QCOMPARE(f.progress.counters.last(), u"5/5"_s);
}

void tst_OmenReplyWriter::decision_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("nbr");
    QTest::addColumn<int>("origin");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("tail");

    const QByteArray none = bytes({0, 0, 0, 0});
    QTest::newRow("delete") << msgstatus::DeletePending << 7 << 1234 << 0
                            << bytes({2, 7, 0, 210, 4}) << none;
    // Areas above 255: the high byte at 2 and at 142 for every kind but a move.
    QTest::newRow("delete, area 300, number above 16 bits")
        << msgstatus::DeletePending << 300 << 70000 << 0 << bytes({2, 44, 1, 0x70, 0x11})
        << bytes({1, 0, 1, 0});
    QTest::newRow("private mark, area 300") << msgstatus::PrivateChanged << 300 << 70000 << 300
                                            << bytes({4, 44, 1, 0x70, 0x11}) << bytes({1, 0, 1, 0});
    QTest::newRow("private mark, area 513") << msgstatus::PrivateChanged << 513 << 5 << 513
                                            << bytes({4, 1, 2, 5, 0}) << bytes({2, 0, 0, 0});
    // A move names the area it came from (low byte at 1, high at 142) and the target (2, 143).
    QTest::newRow("move 70001 from 300 to 12")
        << msgstatus::MovePending << 12 << 70001 << 300 << bytes({8, 44, 12, 0x71, 0x11})
        << bytes({1, 0, 1, 0});
    QTest::newRow("move 70001 from 12 to 300")
        << msgstatus::MovePending << 300 << 70001 << 12 << bytes({8, 12, 44, 0x71, 0x11})
        << bytes({0, 1, 1, 0});
    QTest::newRow("move with private mark")
        << msgstatus::MovePrivateChanged << 300 << 70000 << 7 << bytes({24, 7, 44, 0x70, 0x11})
        << bytes({0, 1, 1, 0});
    // Marks left together by earlier versions: one record still says what the user meant.
    QTest::newRow("delete and move: the delete goes")
        << (msgstatus::DeletePending | msgstatus::MovePending) << 7 << 1234 << 0
        << bytes({2, 7, 0, 210, 4}) << none;
    QTest::newRow("private mark, then a plain move: move with the mark")
        << (msgstatus::PrivateChanged | msgstatus::MovePending) << 7 << 1234 << 12
        << bytes({24, 12, 7, 210, 4}) << none;
    QTest::newRow("private mark changed by the user and by the move: plain move")
        << (msgstatus::PrivateChanged | msgstatus::MovePrivateChanged) << 7 << 1234 << 12
        << bytes({8, 12, 7, 210, 4}) << none;
}

void tst_OmenReplyWriter::decision() {
    QFETCH(int, status);
    QFETCH(int, area);
    QFETCH(int, nbr);
    QFETCH(int, origin);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, tail);

    Fixture f(env_, ++counter_);
    // A new message first, so that a field left over from its record would show.
    MessageRecord first = outgoing(u"Matti Meikäläinen"_s);
    first.subj = u"Aihe"_s.leftJustified(72, u'y');
    first.from = u"Lähettäjä"_s.leftJustified(20, u'z');
    f.add(first);
    f.add(heldMessage(status, area, nbr, origin));

    const ReplyWriteResult result = f.write();
    QVERIFY(result.ok);
    QCOMPARE(result.written, 2);
    QCOMPARE(f.header(1), record({{0, head}, {5, field(kMatti)}, {142, tail}}));
    QVERIFY(!f.names().contains(u"msgAB01.txt"_s));
}

void tst_OmenReplyWriter::filterFiles_data() {
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("senders");
    QTest::addColumn<QByteArray>("subjects");

    QTest::newRow("no rules") << QStringList{} << 0 << QByteArray() << QByteArray();
    const QStringList kinds{u"From = 'Matti Meikäläinen'"_s,
                            u"To = 'Liisa'"_s,
                            u"Subj LIKE '*myydään*'"_s,
                            u"Body LIKE '*auto*'"_s,
                            u"From = 'Pekka' AND Subj LIKE 'Ostetaan'"_s,
                            u"Subj LIKE 'Vs: *' AND Body LIKE 'x'"_s,
                            u"To = 'Kalle' AND Subj LIKE 'Tarjous'"_s};
    // A rule with two conditions would withhold more than the rule says: import only.
    QTest::newRow("only one condition on the sender or the subject goes")
        << kinds << int(kinds.size()) << QByteArray("Matti Meik\x84l\x84inen\r\n")
        << QByteArray("*myyd\x84\x84n*\r\n");
    const QStringList quotes{u"From = 'Sean O''Brien'"_s, u"Subj LIKE 'Rock''n''roll'"_s,
                             u"From = 'Old O'Style'"_s};
    QTest::newRow("apostrophes in values")
        << quotes << int(quotes.size()) << QByteArray("Sean O'Brien\r\nOld O'Style\r\n")
        << QByteArray("Rock'n'roll\r\n");
    QTest::newRow("the walk stops at an empty rule")
        << QStringList{u"From = 'A'"_s, QString(), u"From = 'B'"_s} << 3 << QByteArray("A\r\n")
        << QByteArray();
    QTest::newRow("the walk stops at the count") << QStringList{u"From = 'A'"_s, u"From = 'B'"_s}
                                                 << 1 << QByteArray("A\r\n") << QByteArray();
}

void tst_OmenReplyWriter::filterFiles() {
    QFETCH(QStringList, rules);
    QFETCH(int, count);
    QFETCH(QByteArray, senders);
    QFETCH(QByteArray, subjects);

    Fixture f(env_, ++counter_);
    f.settings->saveList(settings::FilterList, rules);
    f.settings->save(settings::FilterList.section, settings::FilterList.countKey,
                     QString::number(count));

    const ReplyWriteResult result = f.write();
    QVERIFY(result.ok);
    QCOMPARE(result.written, 0);
    QCOMPARE(f.names(), (QStringList{u"TrashAB.pst"_s, u"Wordskip.pst"_s, u"headerAB.bbs"_s}));
    QCOMPARE(f.file(u"TrashAB.pst"_s), senders);
    QCOMPARE(f.file(u"Wordskip.pst"_s), subjects);
    QCOMPARE(f.file(u"headerAB.bbs"_s), QByteArray());
}

void tst_OmenReplyWriter::characterSets_data() {
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("unheld");

    // "€" has no place in any of them; SF7 also lacks the brackets its letters took.
    QTest::newRow("IBM") << int(charset::Ibm)
                         << QByteArray("\x8Eiti s\x94i \x86"
                                       "bon")
                         << QByteArray("? [x]");
    QTest::newRow("ISO") << int(charset::Latin1)
                         << QByteArray("\xC4iti s\xF6i \xE5"
                                       "bon")
                         << QByteArray("? [x]");
    QTest::newRow("SF7") << int(charset::Sf7) << QByteArray("[iti s|i }bon") << QByteArray("? ?x?");
}

// Every text of the reply goes out in the system's character set, filter lists included.
void tst_OmenReplyWriter::characterSets() {
    QFETCH(int, charset);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, unheld);

    Fixture f(env_, ++counter_);
    SessionRecord session = f.db->session();
    session.charset = charset;
    f.db->saveSession(session);
    f.settings->saveList(settings::FilterList, {u"From = 'Äiti söi åbon'"_s});
    MessageRecord m = outgoing(u"Äiti söi åbon"_s);
    m.subj = u"Äiti söi åbon"_s;
    m.from = u"Äiti söi åbon"_s;
    m.body = u"Äiti söi åbon\r\n€ [x]"_s;
    f.add(m);

    QVERIFY(f.write().ok);
    QCOMPARE(f.header(0), record({{0, bytes({1, 7, 0, 210, 4})},
                                  {5, field(text)},
                                  {41, field(text)},
                                  {121, field(text.left(20))}}));
    QCOMPARE(f.file(u"msgAB00.txt"_s), text + "\r\n" + unheld + "\r\n");
    QCOMPARE(f.file(u"TrashAB.pst"_s), text + "\r\n");
}

void tst_OmenReplyWriter::areaSelection_data() {
    QTest::addColumn<int>("selectArea");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("fileList");

    QTest::newRow("selection off") << 0 << false << kFileList;
    QTest::newRow("selection on") << 1 << true << kFileList + u"; SelectAB.cnf"_s;
}

void tst_OmenReplyWriter::areaSelection() {
    QFETCH(int, selectArea);
    QFETCH(bool, written);
    QFETCH(QString, fileList);

    Fixture f(env_, ++counter_, false, selectArea);
    f.db->addArea({0, u"Yleinen"_s, 300, areastatus::Selected | areastatus::Writable});
    f.db->addArea({0, u"Myydään"_s, 7, areastatus::Writable});
    f.db->addArea({0, u"Ostetaan"_s, 12, areastatus::Selected});
    f.db->addArea({0, u"Atk"_s, 5, areastatus::Writable | areastatus::Manageable});
    f.db->addArea({0, u"Harrastukset"_s, 70000, areastatus::Selected});

    const ReplyWriteResult result = f.write();
    QVERIFY(result.ok);
    QCOMPARE(result.fileList, fileList);
    QCOMPARE(f.names().contains(u"SelectAB.cnf"_s), written);
    if (written)
        QCOMPARE(f.file(u"SelectAB.cnf"_s), QByteArray("300\r\n12\r\n70000\r\n"));
}

void tst_OmenReplyWriter::appendsToEarlierReply_data() {
    QTest::addColumn<QStringList>("earlierNames");

    QTest::newRow("names as written here")
        << QStringList{u"headerAB.bbs"_s, u"msgAB00.txt"_s, u"msgAB01.txt"_s, u"TrashAB.pst"_s};
    // An archive from a DOS system gives its names in capitals.
    QTest::newRow("names in capitals")
        << QStringList{u"HEADERAB.BBS"_s, u"MSGAB00.TXT"_s, u"MSGAB01.TXT"_s, u"TRASHAB.PST"_s};
}

void tst_OmenReplyWriter::appendsToEarlierReply() {
    QFETCH(QStringList, earlierNames);

    Fixture f(env_, ++counter_);
    const QByteArray earlier = QByteArray(kRecord, 'a') + QByteArray(kRecord, 'b');
    f.put(earlierNames[0], earlier);
    f.put(earlierNames[1], "vanha 0\r\n");
    f.put(earlierNames[2], "vanha 1\r\n");
    f.put(earlierNames[3], "Vanha\r\n");
    f.settings->saveList(settings::FilterList, {u"From = 'Uusi'"_s});
    f.add(outgoing(u"Matti Meikäläinen"_s));

    const ReplyWriteResult result = f.write();
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.written, 1);
    QCOMPARE(result.fileList, kFileList);
    const QByteArray header = f.file(u"headerAB.bbs"_s);
    QCOMPARE(header.size(), 3 * kRecord);
    QCOMPARE(header.first(2 * kRecord), earlier);
    QCOMPARE(f.header(2).first(5), bytes({1, 7, 0, 210, 4}));
    QCOMPARE(f.file(u"msgAB02.txt"_s), QByteArray("Hyv\x84\x84 y\x94t\x84\r\n"));
    QCOMPARE(f.file(earlierNames[1]), QByteArray("vanha 0\r\n"));
    QCOMPARE(f.file(earlierNames[2]), QByteArray("vanha 1\r\n"));
    QCOMPARE(f.file(u"TrashAB.pst"_s), QByteArray("Uusi\r\n"));
    QStringList expected{u"TrashAB.pst"_s, u"Wordskip.pst"_s, u"headerAB.bbs"_s,
                         earlierNames[1],  earlierNames[2],   u"msgAB02.txt"_s};
    expected.sort();
    QCOMPARE(f.names(), expected);
}

void tst_OmenReplyWriter::damagedEarlierHeaderIsRefused() {
    Fixture f(env_, ++counter_);
    const QByteArray earlier(kRecord + 1, 'a');
    f.put(u"headerAB.bbs"_s, earlier);
    f.add(outgoing(u"Matti"_s));

    const ReplyWriteResult result = f.write();
    QVERIFY(!result.ok);
    QCOMPARE(result.written, 0);
    QVERIFY2(result.error.contains(u"headerAB.bbs"_s), qPrintable(result.error));
    QCOMPARE(f.names(), QStringList{u"headerAB.bbs"_s});
    QCOMPARE(f.file(u"headerAB.bbs"_s), earlier);
}

void tst_OmenReplyWriter::writeFailureLeavesEarlierReply_data() {
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QStringList>("left");

    // The earlier reply is spelled in capitals, so that the new header file can be blocked too.
    const QStringList earlier{u"HEADERAB.BBS"_s, u"MSGAB00.TXT"_s};
    QTest::newRow("second body file") << u"msgAB02.txt"_s << earlier;
    QTest::newRow("sender list") << u"TrashAB.pst"_s << earlier;
    QTest::newRow("header file") << u"headerAB.bbs"_s
                                 << earlier + QStringList{u"TrashAB.pst"_s, u"Wordskip.pst"_s};
}

void tst_OmenReplyWriter::writeFailureLeavesEarlierReply() {
    QFETCH(QString, blocked);
    QFETCH(QStringList, left);

    Fixture f(env_, ++counter_);
    const QByteArray earlier(kRecord, 'a');
    f.put(u"HEADERAB.BBS"_s, earlier);
    f.put(u"MSGAB00.TXT"_s, "vanha\r\n");
    // A folder where the file should go makes the write fail as a full disk would.
    QVERIFY(QDir(f.folder).mkdir(blocked));
    f.add(outgoing(u"Matti; Liisa"_s));

    const ReplyWriteResult result = f.write();
    QVERIFY(!result.ok);
    QCOMPARE(result.written, 0);
    QVERIFY2(result.error.contains(blocked), qPrintable(result.error));
    left.sort();
    QCOMPARE(f.names(), left);
    QCOMPARE(f.file(u"HEADERAB.BBS"_s), earlier);
    QCOMPARE(f.file(u"MSGAB00.TXT"_s), QByteArray("vanha\r\n"));
}

QTEST_GUILESS_MAIN(tst_OmenReplyWriter)
#include "tst_OmenReplyWriter.moc"
