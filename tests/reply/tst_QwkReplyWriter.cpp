#include "PacketFixtures.h"
#include "TestEnvironment.h"

#include "import/QwkReader.h"
#include "reply/QwkReplyWriter.h"
#include "store/Cp437.h"
#include "store/SessionDatabase.h"
#include "store/SettingsStore.h"
#include "store/TextHelpers.h"

#include <QDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>
#include <memory>

using namespace rilo::importer;
using namespace rilo::reply;
using namespace rilo::store;
using namespace Qt::StringLiterals;

namespace {

constexpr int kBlock = 128;

QByteArray ibm(const QString& text) {
    return cp437::encode(text);
}

QByteArray pad(const QByteArray& value, int width) {
    return value.leftJustified(width, ' ', true);
}

// A PCBoard extended line as it stands in a reply text, QWK line end included.
QByteArray extendedLine(const QByteArray& tag, const QString& value) {
    return '\xff' + tag + pad(ibm(value), 60) + "N\xe3";
}

QByteArray titleBlock(const QByteArray& bbsId) {
    return bbsId.leftJustified(kBlock, ' ');
}

QByteArray word(int value) {
    return QByteArray(1, char(value & 0xFF)) + char(value >> 8);
}

QDateTime utc(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// The header blocks of a reply file, found by their block counts.
QList<QByteArray> headers(const QByteArray& file) {
    QList<QByteArray> result;
    for (qsizetype p = kBlock; p + kBlock <= file.size();) {
        const QByteArray header = file.mid(p, kBlock);
        result.append(header);
        const int count = header.mid(116, 6).trimmed().toInt();
        if (count < 1)
            break;
        p += count * kBlock;
    }
    return result;
}

class RecordingProgress : public ImportProgress {
public:
    void setStatus(int, const QString&) override {}
    void setMarker(int) override {}
    void setMaximum(int m) override { maximum = m; }
    void setValue(int v) override { values.append(v); }
    void setCounter(const QString& text) override { counters.append(text); }

    int maximum = -1;
    QList<int> values;
    QStringList counters;
};

// Lowers the largest file size this process may write, for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

class tst_QwkReplyWriter : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void privateMessageToEverybody();
    void headerFields_data();
    void headerFields();
    void blockCounts_data();
    void blockCounts();
    void copyPerAddressee();
    void extendedLines_data();
    void extendedLines();
    void qwkeLines_data();
    void qwkeLines();
    void qwkeSubjectReadBackWhole();
    void textLikeQwkeLine_data();
    void textLikeQwkeLine();
    void textLikeQwkeLineReadBackAsText();
    void heldMessagesAreNotWritten();
    void appendsToEarlierFile();
    void earlierFileRefused_data();
    void earlierFileRefused();
    void fileCannotBeCreated();
    void diskFullKeepsEarlierFile();
    void readerReadsReplyBack();

private:
    MessageRecord outboxMessage() const;
    qint64 add(const MessageRecord& message);
    void setPcboard(bool pcboard);
    ReplyWriteResult write(bool qwke = false);
    QString replyPath() const { return folder_ + u"ABC.msg"_s; }
    QByteArray replyFile() const { return rilo::test::readFile(replyPath()); }

    std::unique_ptr<rilo::test::TestEnvironment> env_;
    std::unique_ptr<SessionDatabase> db_;
    RecordingProgress progress_;
    QString folder_;
};

void tst_QwkReplyWriter::init() {
    env_ = std::make_unique<rilo::test::TestEnvironment>();
    const QString path = env_->path(u"istunto.dks"_s);
    SessionDatabase::create(path);
    db_ = std::make_unique<SessionDatabase>(path);
    SessionRecord session;
    session.bbsId = u"ABC"_s;
    db_->saveSession(session);
    folder_ = env_->path(u"lahetys/"_s);
    QVERIFY(QDir().mkpath(folder_));
    progress_ = RecordingProgress();
}

void tst_QwkReplyWriter::cleanup() {
    db_.reset();
    env_.reset();
}

MessageRecord tst_QwkReplyWriter::outboxMessage() const {
    MessageRecord m;
    m.folder = folder::Outbox;
    m.status = msgstatus::Public;
    m.data = msgdata::NoChange;
    m.area = 12;
    m.subj = u"Testi"_s;
    m.from = u"Matti Meikäläinen"_s;
    m.to = kEverybody;
    m.date = utc(1999, 3, 5, 14, 7);
    m.body = u"Hei\r\n"_s;
    return m;
}

qint64 tst_QwkReplyWriter::add(const MessageRecord& message) {
    return db_->addMessage(message);
}

void tst_QwkReplyWriter::setPcboard(bool pcboard) {
    SessionRecord session = db_->session();
    session.pcboard = pcboard;
    db_->saveSession(session);
}

ReplyWriteResult tst_QwkReplyWriter::write(bool qwke) {
    QwkReplyWriter writer(*db_, progress_, qwke);
    return writer.write(folder_);
}

void tst_QwkReplyWriter::privateMessageToEverybody() {
    MessageRecord m = outboxMessage();
    m.status = msgstatus::Private;
    m.subj = u"Äänestys"_s;
    m.chainPrev = 1200;
    add(m);

    const ReplyWriteResult result = write();
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.fileList, u"ABC.rep; ABC.msg"_s);
    QCOMPARE(result.written, 1);

    const QByteArray header = "+12     03-05-9914:07" + pad("ALL", 25) +
                              pad(ibm(u"MATTI MEIKÄLÄINEN"_s), 25) + pad(ibm(u"Äänestys"_s), 25) +
                              QByteArray(12, ' ') + "1200    2     \xe1" + word(12) + word(0) + ' ';
    QCOMPARE(header.size(), kBlock);
    const QByteArray text = QByteArray("Hei\xe3").leftJustified(kBlock, ' ');
    QCOMPARE(replyFile(), titleBlock("ABC") + header + text);
}

void tst_QwkReplyWriter::headerFields_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("area");
    QTest::addColumn<QByteArray>("statusByte");
    QTest::addColumn<QByteArray>("toField");
    QTest::addColumn<QByteArray>("areaField");
    QTest::addColumn<QByteArray>("areaWord");

    QTest::newRow("public, to a person")
        << msgstatus::Public << u"Liisa Mäkinen"_s << 12 << QByteArray(" ")
        << pad(ibm(u"LIISA MÄKINEN"_s), 25) << QByteArray("12     ") << word(12);
    QTest::newRow("everybody in capitals")
        << msgstatus::Private << u"(KAIKKI)"_s << 12 << QByteArray("+") << pad("ALL", 25)
        << QByteArray("12     ") << word(12);
    QTest::newRow("area 300") << msgstatus::Public << u"(kaikki)"_s << 300 << QByteArray(" ")
                              << pad("ALL", 25) << QByteArray("300    ")
                              << QByteArray::fromHex("2c01");
    QTest::newRow("name cut to 25")
        << msgstatus::Public << u"Aaaaaaaaaa Bbbbbbbbbb Cccccccc"_s << 12 << QByteArray(" ")
        << QByteArray("AAAAAAAAAA BBBBBBBBBB CCC") << QByteArray("12     ") << word(12);
    QTest::newRow("empty addressee") << msgstatus::Public << QString() << 12 << QByteArray(" ")
                                     << QByteArray(25, ' ') << QByteArray("12     ") << word(12);
}

void tst_QwkReplyWriter::headerFields() {
    QFETCH(int, status);
    QFETCH(QString, to);
    QFETCH(int, area);
    MessageRecord m = outboxMessage();
    m.status = status;
    m.to = to;
    m.area = area;
    add(m);
    QVERIFY(write().ok);

    const QList<QByteArray> blocks = headers(replyFile());
    QCOMPARE(blocks.size(), 1);
    const QByteArray& header = blocks.first();
    QTEST(header.left(1), "statusByte");
    QTEST(header.mid(1, 7), "areaField");
    QTEST(header.mid(21, 25), "toField");
    QTEST(header.mid(123, 2), "areaWord");
}

void tst_QwkReplyWriter::blockCounts_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("countField");

    QTest::newRow("empty body has no text block") << QString() << QByteArray() << pad("1", 6);
    QTest::newRow("128 bytes fill one block")
        << QString(128, u'x') << QByteArray(128, 'x') << pad("2", 6);
    QTest::newRow("129 bytes take two blocks")
        << QString(129, u'x') << QByteArray(129, 'x') + QByteArray(127, ' ') << pad("3", 6);
    QTest::newRow("line end becomes one byte")
        << QString(126, u'x') + u"\r\n"_s << QByteArray(126, 'x') + '\xe3' + ' ' << pad("2", 6);
    // Code page 437 writes "π" as the line-end byte: it would reach the BBS as a line break.
    QTest::newRow("pi is no line end")
        << u"π = 3,14\r\nä"_s << QByteArray("? = 3,14\xe3\x84") + QByteArray(118, ' ')
        << pad("2", 6);
}

void tst_QwkReplyWriter::blockCounts() {
    QFETCH(QString, body);
    QFETCH(QByteArray, text);
    MessageRecord m = outboxMessage();
    m.body = body;
    add(m);
    QVERIFY(write().ok);

    const QByteArray file = replyFile();
    QTEST(file.mid(kBlock + 116, 6), "countField");
    QCOMPARE(file.mid(2 * kBlock), text);
}

void tst_QwkReplyWriter::copyPerAddressee() {
    MessageRecord first = outboxMessage();
    first.to = u"Pekka Virtanen; Liisa Mäkinen"_s;
    first.body = QString(200, u'x');
    add(first);
    add(outboxMessage());

    const ReplyWriteResult result = write();
    QVERIFY(result.ok);
    QCOMPARE(result.written, 3);
    const QByteArray file = replyFile();
    const QList<QByteArray> blocks = headers(file);
    QCOMPARE(blocks.size(), 3);
    QCOMPARE(blocks[0].mid(21, 25), pad("PEKKA VIRTANEN", 25));
    QCOMPARE(blocks[1].mid(21, 25), pad(ibm(u"LIISA MÄKINEN"_s), 25));
    QCOMPARE(blocks[2].mid(21, 25), pad("ALL", 25));
    QCOMPARE(blocks[0].mid(125, 2), word(0));
    QCOMPARE(blocks[1].mid(125, 2), word(0));
    QCOMPARE(blocks[2].mid(125, 2), word(2));
    // Both copies carry the whole body.
    QCOMPARE(file.mid(2 * kBlock, 200), QByteArray(200, 'x'));
    QCOMPARE(file.mid(5 * kBlock, 200), QByteArray(200, 'x'));
    QCOMPARE(file.size(), 9 * kBlock);

    QCOMPARE(progress_.maximum, 3);
    QCOMPARE(progress_.values, QList<int>({1, 2, 3}));
    QCOMPARE(progress_.counters, QStringList({u"0/3"_s, u"1/3"_s, u"2/3"_s, u"3/3"_s}));
}

void tst_QwkReplyWriter::extendedLines_data() {
    QTest::addColumn<bool>("pcboard");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<QByteArray>("toField");
    QTest::addColumn<QByteArray>("subjectField");
    QTest::addColumn<QByteArray>("leadingLines");

    const QString name30 = u"Aaaaaaaaaa Bbbbbbbbbb Cccccccc"_s;
    const QByteArray name30Field = "AAAAAAAAAA BBBBBBBBBB CCC";
    const QString subject40 = u"Kokous pidetään torstaina kello kuusi il"_s;
    const QByteArray subject40Field = ibm(subject40.left(25));
    const QString long70 = QString(35, u'a') + QString(35, u'b');
    const QByteArray receiptLine =
        "\xff@REQRR  :Caller has requested a Return Receipt                       N\xe3";

    QTest::newRow("long addressee") << true << name30 << u"Testi"_s << false << name30Field
                                    << pad("Testi", 25) << extendedLine("@TO     :", name30);
    QTest::newRow("long addressee without PCBoard")
        << false << name30 << u"Testi"_s << false << name30Field << pad("Testi", 25)
        << QByteArray();
    QTest::newRow("long subject") << true << u"(kaikki)"_s << subject40 << false << pad("ALL", 25)
                                  << subject40Field << extendedLine("@SUBJECT:", subject40);
    QTest::newRow("long subject without PCBoard")
        << false << u"(kaikki)"_s << subject40 << false << pad("ALL", 25) << subject40Field
        << QByteArray();
    QTest::newRow("receipt without PCBoard") << false << u"(kaikki)"_s << u"Testi"_s << true
                                             << pad("ALL", 25) << pad("Testi", 25) << QByteArray();
    QTest::newRow("receipt, subject, addressee in that order")
        << true << name30 << subject40 << true << name30Field << subject40Field
        << receiptLine + extendedLine("@SUBJECT:", subject40) + extendedLine("@TO     :", name30);
    QTest::newRow("values past 60 characters are cut")
        << true << long70 << long70 << false << QByteArray(25, 'A') << QByteArray(25, 'a')
        << extendedLine("@SUBJECT:", long70.left(60)) + extendedLine("@TO     :", long70.left(60));
}

void tst_QwkReplyWriter::extendedLines() {
    QFETCH(bool, pcboard);
    QFETCH(QString, to);
    QFETCH(QString, subject);
    QFETCH(bool, receipt);
    QFETCH(QByteArray, leadingLines);
    setPcboard(pcboard);
    MessageRecord m = outboxMessage();
    m.to = to;
    m.subj = subject;
    if (receipt)
        m.status |= msgstatus::ReturnReceipt;
    add(m);
    QVERIFY(write().ok);

    const QByteArray file = replyFile();
    const QByteArray header = file.mid(kBlock, kBlock);
    QTEST(header.mid(21, 25), "toField");
    QTEST(header.mid(71, 25), "subjectField");
    const QByteArray text = leadingLines + "Hei\xe3";
    const qsizetype textBlocks = (text.size() + kBlock - 1) / kBlock;
    QCOMPARE(header.mid(116, 6), pad(QByteArray::number(1 + textBlocks), 6));
    QCOMPARE(file.mid(2 * kBlock), text.leftJustified(textBlocks * kBlock, ' '));
}

void tst_QwkReplyWriter::qwkeLines_data() {
    QTest::addColumn<bool>("qwke");
    QTest::addColumn<bool>("pcboard");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QByteArray>("leadingLines");

    const QString name30 = u"Aaaaaaaaaa Bbbbbbbbbb Cccccccc"_s;
    const QString subject60 = u"Kokous pidetään torstaina kello kuusi illalla kerhohuoneessa"_s;
    const QByteArray subjectLine = "Subject: " + ibm(subject60) + "\xe3";
    QTest::newRow("QWKE: the long subject whole")
        << true << false << u"Matti"_s << u"(kaikki)"_s << subjectLine;
    QTest::newRow("plain QWK: no lines, the header's subject is cut")
        << false << false << u"Matti"_s << u"(kaikki)"_s << QByteArray();
    QTest::newRow("QWKE: long sender and addressee")
        << true << false << name30 << name30
        << "To: " + name30.toLatin1() +
               "\xe3"
               "From: " +
               name30.toLatin1() + "\xe3" + subjectLine;
    QTest::newRow("QWKE lines ahead of the PCBoard lines")
        << true << true << u"Matti"_s << name30
        << "To: " + name30.toLatin1() + "\xe3" + subjectLine +
               extendedLine("@SUBJECT:", subject60) + extendedLine("@TO     :", name30);
}

void tst_QwkReplyWriter::qwkeLines() {
    QFETCH(bool, qwke);
    QFETCH(bool, pcboard);
    QFETCH(QByteArray, leadingLines);
    setPcboard(pcboard);
    MessageRecord m = outboxMessage();
    QFETCH(QString, from);
    QFETCH(QString, to);
    m.from = from;
    m.to = to;
    m.subj = u"Kokous pidetään torstaina kello kuusi illalla kerhohuoneessa"_s;
    add(m);
    QVERIFY(write(qwke).ok);

    const QByteArray file = replyFile();
    QCOMPARE(file.mid(kBlock + 71, 25), ibm(m.subj.left(25)));
    const QByteArray text = leadingLines + "Hei\xe3";
    const qsizetype textBlocks = (text.size() + kBlock - 1) / kBlock;
    QCOMPARE(file.mid(2 * kBlock), text.leftJustified(textBlocks * kBlock, ' '));
}

void tst_QwkReplyWriter::qwkeSubjectReadBackWhole() {
    MessageRecord m = outboxMessage();
    m.subj = u"Kokous pidetään torstaina kello kuusi illalla kerhohuoneessa"_s;
    add(m);
    QVERIFY(write(true).ok);

    const QString path = env_->path(u"takaisin.dks"_s);
    SessionDatabase::create(path);
    SessionDatabase back(path);
    back.saveSession(db_->session());
    const SettingsStore settings(env_->path(u"rilo.ini"_s));
    SilentProgress silent;
    const QByteArray control =
        rilo::test::qwkControlDat("Testi-BBS", "ABC", "MATTI", {{12, "Yleinen"}}, 1);
    const ReadResult read = QwkReader(back, settings, silent).readData(control, replyFile());
    QVERIFY2(read.ok, qPrintable(read.error));
    const std::optional<MessageRecord> stored = back.message(1);
    QVERIFY(stored);
    QCOMPARE(stored->subj, m.subj);
    QCOMPARE(stored->body, u"Hei\r\n"_s);
}

void tst_QwkReplyWriter::textLikeQwkeLine_data() {
    QTest::addColumn<bool>("qwke");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("text");

    const QByteArray fields = "From: Matti Meik\x84l\x84inen\xe3Subject: Testi\xe3";
    QTest::newRow("QWKE, \"To:\" first: every field, an empty line, the text")
        << true << u"Liisa Mäkinen"_s << u"To: kaikki kerholaiset\r\nHei\r\n"_s
        << "To: Liisa M\x84kinen\xe3" + fields + "\xe3To: kaikki kerholaiset\xe3Hei\xe3";
    QTest::newRow("QWKE, \"from:\" in small letters, to everybody")
        << true << u"(kaikki)"_s << u"from: Pekka\r\n"_s
        << "To: ALL\xe3" + fields + "\xe3" + "from: Pekka\xe3";
    QTest::newRow("QWKE, \"Subject:\" first")
        << true << u"(kaikki)"_s << u"Subject: kokous"_s
        << "To: ALL\xe3" + fields + "\xe3" + "Subject: kokous";
    QTest::newRow("QWKE, a word that only starts alike")
        << true << u"(kaikki)"_s << u"Tomorrow: sauna\r\n"_s << QByteArray("Tomorrow: sauna\xe3");
    QTest::newRow("QWKE, the tag further down")
        << true << u"(kaikki)"_s << u"Hei\r\nTo: x"_s << QByteArray("Hei\xe3To: x");
    QTest::newRow("plain QWK, \"To:\" first: unchanged")
        << false << u"Liisa Mäkinen"_s << u"To: kaikki kerholaiset\r\n"_s
        << QByteArray("To: kaikki kerholaiset\xe3");
}

void tst_QwkReplyWriter::textLikeQwkeLine() {
    QFETCH(bool, qwke);
    QFETCH(QString, to);
    QFETCH(QString, body);
    QFETCH(QByteArray, text);
    MessageRecord m = outboxMessage();
    m.to = to;
    m.body = body;
    add(m);
    QVERIFY(write(qwke).ok);

    const QByteArray file = replyFile();
    const qsizetype textBlocks = (text.size() + kBlock - 1) / kBlock;
    QCOMPARE(file.mid(kBlock + 116, 6), pad(QByteArray::number(1 + textBlocks), 6));
    QCOMPARE(file.mid(2 * kBlock), text.leftJustified(textBlocks * kBlock, ' '));
}

void tst_QwkReplyWriter::textLikeQwkeLineReadBackAsText() {
    // A QWKE reader (this program's own) keeps the user's first line as text.
    MessageRecord m = outboxMessage();
    m.to = u"Liisa Mäkinen"_s;
    m.body = u"To: kaikki kerholaiset\r\nSubject: kevätkokous\r\nHei\r\n"_s;
    add(m);
    QVERIFY(write(true).ok);

    const QString path = env_->path(u"takaisin.dks"_s);
    SessionDatabase::create(path);
    SessionDatabase back(path);
    back.saveSession(db_->session());
    const SettingsStore settings(env_->path(u"rilo.ini"_s));
    SilentProgress silent;
    const QByteArray control =
        rilo::test::qwkControlDat("Testi-BBS", "ABC", "MATTI", {{12, "Yleinen"}}, 1);
    const ReadResult read = QwkReader(back, settings, silent).readData(control, replyFile());
    QVERIFY2(read.ok, qPrintable(read.error));
    const std::optional<MessageRecord> stored = back.message(1);
    QVERIFY(stored);
    QCOMPARE(stored->to, u"Liisa Mäkinen"_s);
    QCOMPARE(stored->subj, u"Testi"_s);
    QVERIFY2(stored->body.contains(m.body), qPrintable(stored->body));
}

void tst_QwkReplyWriter::heldMessagesAreNotWritten() {
    MessageRecord deletion = outboxMessage();
    deletion.status |= msgstatus::DeletePending;
    deletion.data = msgdata::Deleted;
    add(deletion);
    MessageRecord move = outboxMessage();
    move.status |= msgstatus::MovePending;
    move.data = 7;
    add(move);
    MessageRecord incoming = outboxMessage();
    incoming.folder = folder::Incoming;
    add(incoming);

    const ReplyWriteResult result = write();
    QVERIFY(result.ok);
    QCOMPARE(result.written, 0);
    QCOMPARE(result.fileList, u"ABC.rep; ABC.msg"_s);
    QCOMPARE(replyFile(), titleBlock("ABC"));
}

void tst_QwkReplyWriter::appendsToEarlierFile() {
    // An earlier reply of two messages (two blocks and one), title in other letter case.
    rilo::test::QwkMessage earlierMessage;
    earlierMessage.status = '+';
    const QByteArray earlier = QByteArray("abc").leftJustified(kBlock, ' ') +
                               rilo::test::qwkHeader(earlierMessage, 2) + QByteArray(kBlock, 'x') +
                               rilo::test::qwkHeader(earlierMessage, 1);
    QVERIFY(rilo::test::writeFile(replyPath(), earlier));
    MessageRecord m = outboxMessage();
    m.to = u"Pekka; Liisa"_s;
    add(m);

    const ReplyWriteResult result = write();
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.written, 2);
    const QByteArray file = replyFile();
    QCOMPARE(file.left(earlier.size()), earlier);
    QCOMPARE(file.size(), earlier.size() + 4 * kBlock);
    const QList<QByteArray> blocks = headers(file);
    QCOMPARE(blocks.size(), 4);
    QCOMPARE(blocks[2].mid(21, 5), QByteArray("PEKKA"));
    QCOMPARE(blocks[2].mid(125, 2), word(2));
    QCOMPARE(blocks[3].mid(125, 2), word(2));
    QCOMPARE(QDir(folder_).entryList(QDir::Files), QStringList{u"ABC.msg"_s});
}

void tst_QwkReplyWriter::earlierFileRefused_data() {
    QTest::addColumn<QByteArray>("earlier");
    QTest::addColumn<QString>("error");

    const rilo::test::QwkMessage m;
    const QString foreign = u"ei kuulu tälle BBS:lle"_s;
    const QString damaged = u"on vahingoittunut"_s;
    QTest::newRow("other mail system")
        << titleBlock("XYZ") + rilo::test::qwkHeader(m, 1) << foreign;
    QTest::newRow("identifier with more after it")
        << titleBlock("ABCD") + rilo::test::qwkHeader(m, 1) << foreign;
    QTest::newRow("empty file") << QByteArray() << damaged;
    QTest::newRow("count walks past the end")
        << titleBlock("ABC") + rilo::test::qwkHeader(m, 3) + QByteArray(kBlock, 'x') << damaged;
    QTest::newRow("count zero") << titleBlock("ABC") + rilo::test::qwkHeader(m, 0) << damaged;
    QTest::newRow("not whole blocks")
        << titleBlock("ABC") + rilo::test::qwkHeader(m, 1) + "Hei" << damaged;
}

void tst_QwkReplyWriter::earlierFileRefused() {
    QFETCH(QByteArray, earlier);
    QFETCH(QString, error);
    QVERIFY(rilo::test::writeFile(replyPath(), earlier));
    add(outboxMessage());

    const ReplyWriteResult result = write();
    QVERIFY(!result.ok);
    QCOMPARE(result.written, 0);
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
    QVERIFY2(result.error.contains(replyPath()), qPrintable(result.error));
    QCOMPARE(replyFile(), earlier);
    QCOMPARE(QDir(folder_).entryList(QDir::Files), QStringList{u"ABC.msg"_s});
}

void tst_QwkReplyWriter::fileCannotBeCreated() {
    add(outboxMessage());
    folder_ = env_->path(u"puuttuva/"_s);

    const ReplyWriteResult result = write();
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(replyPath()), qPrintable(result.error));
    QVERIFY(!QFileInfo::exists(folder_));
}

void tst_QwkReplyWriter::diskFullKeepsEarlierFile() {
    const QByteArray earlier = titleBlock("ABC") + rilo::test::qwkHeader({}, 1);
    QVERIFY(rilo::test::writeFile(replyPath(), earlier));
    MessageRecord m = outboxMessage();
    m.body = QString(20 * kBlock, u'x');
    add(m);

    ReplyWriteResult result;
    {
        const FileSizeLimit limit(4 * kBlock);
        result = write();
    }
    QVERIFY(!result.ok);
    QCOMPARE(result.written, 0);
    QVERIFY2(result.error.contains(replyPath()), qPrintable(result.error));
    QCOMPARE(replyFile(), earlier);
    QCOMPARE(QDir(folder_).entryList(QDir::Files | QDir::Hidden), QStringList{u"ABC.msg"_s});
}

void tst_QwkReplyWriter::readerReadsReplyBack() {
    setPcboard(true);
    QList<MessageRecord> sent;
    MessageRecord m = outboxMessage();
    m.status = msgstatus::Private;
    m.to = u"Pekka Virtanen; Liisa Mäkinen"_s;
    m.subj = u"Äänestyksen tulos"_s;
    m.chainPrev = 1200;
    m.body = u"Hei!\r\n\r\nÄänestys päättyi.\r\n"_s;
    sent.append(m);
    m = outboxMessage();
    m.area = 300;
    m.from = u"Liisa Mäkinen"_s;
    m.subj = u"Re: Kokous pidetään torstaina kello kuusi"_s;
    m.date = utc(2024, 6, 15, 9, 30);
    m.body = QString(300, u'ö') + u"\r\nLoppu\r\n"_s;
    m.status |= msgstatus::ReturnReceipt;
    sent.append(m);
    m = outboxMessage();
    m.to = u"Aaaaaaaaaa Bbbbbbbbbb-Cccccccc Dddd"_s;
    sent.append(m);
    for (const MessageRecord& message : std::as_const(sent))
        add(message);
    const ReplyWriteResult result = write();
    QVERIFY2(result.ok, qPrintable(result.error));

    const QString path = env_->path(u"takaisin.dks"_s);
    SessionDatabase::create(path);
    SessionDatabase back(path);
    back.saveSession(db_->session());
    const SettingsStore settings(env_->path(u"rilo.ini"_s));
    SilentProgress silent;
    const QByteArray control = rilo::test::qwkControlDat(
        "Testi-BBS", "ABC", "MATTI", {{12, "Yleinen"}, {300, "Ohjelmointi"}}, result.written);
    const ReadResult read = QwkReader(back, settings, silent).readData(control, replyFile());
    QVERIFY2(read.ok, qPrintable(read.error));
    QVERIFY2(read.notes.isEmpty(), qPrintable(read.notes.join(u' ')));

    QList<MessageRecord> expected;
    for (const MessageRecord& message : std::as_const(sent)) {
        for (const QString& addressee : splitList(message.to)) {
            MessageRecord e = message;
            e.to = normalizeName(addressee);
            e.from = normalizeName(message.from);
            // Without "AddRe" the reader drops a leading "Re:".
            if (e.subj.startsWith(u"re:"_s, Qt::CaseInsensitive))
                e.subj = e.subj.mid(3).trimmed();
            expected.append(e);
        }
    }
    QCOMPARE(read.messagesRead, expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const MessageRecord got = *back.message(i + 1);
        const MessageRecord& want = expected[i];
        QCOMPARE(got.from, want.from);
        QCOMPARE(got.to, want.to);
        QCOMPARE(got.subj, want.subj);
        QCOMPARE(got.area, want.area);
        QCOMPARE(got.date, want.date);
        QCOMPARE(got.chainPrev, want.chainPrev);
        QCOMPARE(got.body, want.body);
        QCOMPARE(bool(got.status & msgstatus::Private), bool(want.status & msgstatus::Private));
    }
}

QTEST_GUILESS_MAIN(tst_QwkReplyWriter)
#include "tst_QwkReplyWriter.moc"
