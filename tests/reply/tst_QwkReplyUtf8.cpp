#include "PacketFixtures.h"
#include "TestEnvironment.h"

#include "import/QwkReader.h"
#include "reply/QwkReplyWriter.h"
#include "store/Cp437.h"
#include "store/SessionDatabase.h"
#include "store/SettingsStore.h"

#include <QDir>
#include <QTest>

#include <memory>

using namespace rilo::importer;
using namespace rilo::reply;
using namespace rilo::store;
using namespace Qt::StringLiterals;

namespace {

constexpr int kBlock = 128;

QByteArray field(const QByteArray& value, int width = 25) {
    return value.leftJustified(width, ' ', true);
}

MessageRecord outboxMessage(const QString& to, const QString& from, const QString& subj,
                            const QString& body) {
    MessageRecord m;
    m.folder = folder::Outbox;
    m.status = msgstatus::Public;
    m.area = 1;
    m.to = to;
    m.from = from;
    m.subj = subj;
    m.body = body;
    m.date = QDateTime(QDate(2026, 12, 15), QTime(10, 5), Qt::UTC);
    return m;
}

// The Polish letters are not in code page 437; the Finnish ones are.
const QString kBody = u"Dzień dobry, 5 €\r\nToinen rivi\r\n"_s;

} // namespace

class tst_QwkReplyUtf8 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void utf8MessageWithItsOwnSection();
    void otherMessagesAsBefore();
    void readBackByOwnImporter();
    void appendedToWaitingReply();

private:
    ReplyWriteResult write(bool utf8, const QString& folder);
    QByteArray file(const QString& folder, const QString& name);

    std::unique_ptr<rilo::test::TestEnvironment> env_;
    std::unique_ptr<SessionDatabase> db_;
};

void tst_QwkReplyUtf8::init() {
    env_ = std::make_unique<rilo::test::TestEnvironment>();
    const QString path = env_->path(u"istunto.dks"_s);
    SessionDatabase::create(path);
    db_ = std::make_unique<SessionDatabase>(path);
    SessionRecord session;
    session.bbsId = u"KAAMOS"_s;
    session.pcboard = true;
    db_->saveSession(session);
    db_->addMessage(outboxMessage(u"Ewa Łukasiewicz"_s, u"Matti Meikäläinen"_s, u"Cześć"_s, kBody));
    db_->addMessage(
        outboxMessage(u"(kaikki)"_s, u"Matti Meikäläinen"_s, u"Hei"_s, u"Hyvää päivää\r\n"_s));
}

void tst_QwkReplyUtf8::cleanup() {
    db_.reset();
    env_.reset();
}

ReplyWriteResult tst_QwkReplyUtf8::write(bool utf8, const QString& folder) {
    QDir().mkpath(env_->path(folder));
    SilentProgress progress;
    QwkReplyWriter writer(*db_, progress, true, utf8);
    return writer.write(env_->path(folder));
}

QByteArray tst_QwkReplyUtf8::file(const QString& folder, const QString& name) {
    return rilo::test::readFile(env_->path(folder + name));
}

void tst_QwkReplyUtf8::utf8MessageWithItsOwnSection() {
    const ReplyWriteResult result = write(true, u"on/"_s);
    QVERIFY(result.ok);
    QCOMPARE(result.files, QStringList({u"KAAMOS.rep"_s, u"KAAMOS.msg"_s, u"HEADERS.DAT"_s}));
    const QByteArray msg = file(u"on/"_s, u"KAAMOS.msg"_s);

    const QByteArray header = msg.mid(kBlock, kBlock);
    QCOMPARE(header.mid(21, 25), field("EWA \xC5\x81UKASIEWICZ"));
    QCOMPARE(header.mid(46, 25), field("MATTI MEIK\xC3\x84L\xC3\x84INEN"));
    QCOMPARE(header.mid(71, 25), field("Cze\xC5\x9B\xC4\x87"));
    QCOMPARE(header.mid(116, 6), field("2", 6));
    // The text in UTF-8 with QWK's line ends, no QWKE or PCBoard lines: HEADERS.DAT has the
    // whole fields.
    const QByteArray text = "Dzie\xC5\x84 dobry, 5 \xE2\x82\xAC\xE3Toinen rivi\xE3";
    QCOMPARE(msg.mid(2 * kBlock, kBlock), text + QByteArray(kBlock - text.size(), ' '));

    QCOMPARE(file(u"on/"_s, u"HEADERS.DAT"_s),
             QByteArray("[80]\r\nUtf8: true\r\nTo: Ewa \xC5\x81ukasiewicz\r\n"
                        "From: Matti Meik\xC3\xA4l\xC3\xA4inen\r\nSubject: Cze\xC5\x9B\xC4\x87\r\n"
                        "\r\n"));
}

void tst_QwkReplyUtf8::otherMessagesAsBefore() {
    QVERIFY(write(true, u"on/"_s).ok);
    const ReplyWriteResult without = write(false, u"off/"_s);
    QVERIFY(without.ok);
    QCOMPARE(without.files, QStringList({u"KAAMOS.rep"_s, u"KAAMOS.msg"_s}));
    QVERIFY(!QFile::exists(env_->path(u"off/HEADERS.DAT"_s)));
    const QByteArray on = file(u"on/"_s, u"KAAMOS.msg"_s);
    const QByteArray off = file(u"off/"_s, u"KAAMOS.msg"_s);
    // The second message fits code page 437 and is written byte for byte as without UTF-8.
    QCOMPARE(on.mid(3 * kBlock), off.mid(3 * kBlock));
    QCOMPARE(on.mid(4 * kBlock, 12), cp437::encode(u"Hyvää päivää"_s));
    // Without HEADERS.DAT the letters code page 437 lacks become "?".
    QCOMPARE(off.mid(2 * kBlock, 11), QByteArray("Dzie? dobry"));
}

void tst_QwkReplyUtf8::readBackByOwnImporter() {
    QVERIFY(write(true, u"on/"_s).ok);
    const QString path = env_->path(u"luettu.dks"_s);
    SessionDatabase::create(path);
    SessionDatabase back(path);
    back.saveSession(SessionRecord{});
    SettingsStore settings(env_->path(u"rilo.ini"_s));
    SilentProgress progress;
    QwkReader reader(back, settings, progress);
    const ReadResult read =
        reader.readData(rilo::test::qwkControlDat("Kaamos", "KAAMOS", "MATTI", {{1, "Yleinen"}}, 2),
                        file(u"on/"_s, u"KAAMOS.msg"_s), file(u"on/"_s, u"HEADERS.DAT"_s));
    QVERIFY(read.ok);
    QCOMPARE(read.notes, QStringList());
    const std::optional<MessageRecord> first = back.message(1);
    QVERIFY(first);
    QCOMPARE(first->to, u"Ewa Łukasiewicz"_s);
    QCOMPARE(first->from, u"Matti Meikäläinen"_s);
    QCOMPARE(first->subj, u"Cześć"_s);
    QCOMPARE(first->body, kBody);
    const std::optional<MessageRecord> second = back.message(2);
    QVERIFY(second);
    QCOMPARE(second->to, u"(kaikki)"_s);
    QCOMPARE(second->body, u"Hyvää päivää\r\n"_s);
}

void tst_QwkReplyUtf8::appendedToWaitingReply() {
    QVERIFY(write(true, u"on/"_s).ok);
    const qsizetype firstSize = file(u"on/"_s, u"KAAMOS.msg"_s).size();
    QVERIFY(write(true, u"on/"_s).ok);
    const QByteArray headers = file(u"on/"_s, u"HEADERS.DAT"_s);
    // The second reply's section names its header block in the joined file.
    QCOMPARE(headers.count("Utf8: true"), 2);
    QVERIFY(headers.contains("\r\n[" + QByteArray::number(firstSize, 16) + "]\r\n"));
}

QTEST_GUILESS_MAIN(tst_QwkReplyUtf8)
#include "tst_QwkReplyUtf8.moc"
