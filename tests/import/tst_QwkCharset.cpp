/*
 * Runs the QWK reader and the reply writer once for each row of a table of character sets. The
 * import test stores a setting for the mail system, may override it on the reader, and then looks
 * at the session database and at the packet's texts decoded in the set the session recorded. The
 * reply test goes the other way: it builds one message's bytes, compares them at fixed offsets,
 * and feeds them back through the reader to see which letters survived. Qt Test calls init()
 * before each row, so every row starts from an empty session that knows just the system's id.
 */
#include "TestEnvironment.h"

#include "import/PacketContents.h"
#include "import/PacketTextFiles.h"
#include "import/QwkReader.h"
#include "reply/QwkReplyMessage.h"
#include "session/FolderCounts.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

#include <QTest>

#include <memory>

using namespace rilo;
using namespace rilo::importer;
using namespace rilo::store;
using namespace Qt::StringLiterals;

// A packet of a system that writes CONTROL.DAT, the message headers and its texts in Latin-1,
// read in the character set the mail system is given, and replies written in each set.
class tst_QwkCharset : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importInSystemCharset_data();
    void importInSystemCharset();
    void replyBytes_data();
    void replyBytes();

private:
    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<SessionDatabase> db_;
    std::unique_ptr<SettingsStore> settings_;
    SilentProgress progress_;
};

void tst_QwkCharset::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    const QString path = env_->path(u"istunto.dks"_s);
    SessionDatabase::create(path);
    db_ = std::make_unique<SessionDatabase>(path);
    SessionRecord session;
    session.bbsId = u"KAAMOS"_s;
    db_->saveSession(session);
    settings_ = std::make_unique<SettingsStore>(env_->path(u"rilo.ini"_s));
}

// The database and the settings were opened on paths inside the environment, so they are let go
// before it.
void tst_QwkCharset::cleanup() {
    db_.reset();
    settings_.reset();
    env_.reset();
}

namespace {

// The slash at the end is needed, since fixtureFile() appends the bare file name.
const QString kFixture = u"qwk/Latin1Names/"_s;

QByteArray fixtureFile(const QString& name) {
    return test::readFile(test::testDataPath(kFixture + name));
}

} // namespace

// In the first two columns -1 means not given: the test then writes no setting, or leaves the
// reader's set alone. The third column tells whether the row ends up reading in Latin-1, the
// packet's real set.
void tst_QwkCharset::importInSystemCharset_data() {
    QTest::addColumn<int>("systemSetting");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("right");

    // The mail system's setting decides, unless the packet is read again in a chosen set.
    QTest::newRow("code page 437, a system not met before") << -1 << -1 << false;
    QTest::newRow("Latin-1 from the system's setting") << int(charset::Latin1) << -1 << true;
    QTest::newRow("Latin-1 chosen over the setting")
        << int(charset::Ibm) << int(charset::Latin1) << true;
    QTest::newRow("code page 437 chosen over the setting")
        << int(charset::Latin1) << int(charset::Ibm) << false;
}

void tst_QwkCharset::importInSystemCharset() {
    QFETCH(int, systemSetting);
    QFETCH(int, chosen);
    QFETCH(bool, right);
    if (systemSetting >= 0) {
        // The setting belongs to one system, so the system is entered in the list by the same name
        // that the setting's key is made from.
        settings_->saveList(settings::BbsList, {u"Kaamos BBS"_s});
        settings_->save(settings::bbsSetting(u"Kaamos BBS"_s, settings::bbs::Charset),
                        systemSetting);
    }
    PacketContents contents;
    QVERIFY(contents.addFolder(test::testDataPath(kFixture)).isEmpty());
    QwkReader reader(*db_, *settings_, progress_);
    if (chosen >= 0)
        reader.setCharset(chosen);
    QVERIFY(reader.read(contents).ok);

    const SessionRecord session = db_->session();
    const QString area = db_->findAreaByNbr(1)->name;
    // Counts for the user's name as this very read decoded and stored it, so the result depends on
    // that name agreeing with the one in the message.
    const int personal = session::FolderCounts::read(*db_, {session.user}).personal.total;
    // The texts are decoded apart from the messages, in the set the session recorded. A wrong set
    // stored there would show here even if the messages came out right.
    const QList<PacketText> texts = qwkPacketTexts(contents, session.charset);
    QCOMPARE(texts.size(), 1);
    if (!right) {
        // Read in the wrong set the names differ from the messages' own, so the personal
        // folder stays empty.
        QCOMPARE(session.charset, charset::Ibm);
        // The same bytes seen through code page 437: Latin-1 writes "ä" as E4 and "ö" as F6, which
        // are "Σ" and "÷" there, so "ääkköset" turns into "ΣΣkk÷set".
        QCOMPARE(area, u"Tekniikka ja \u03a3\u03a3kk\u00f7set"_s);
        QVERIFY(session.user != u"Testi K\u00e4ytt\u00e4j\u00e4"_s);
        QCOMPARE(personal, 0);
        // What follows holds only for a packet read in its own set.
        return;
    }
    QCOMPARE(session.charset, charset::Latin1);
    QCOMPARE(area, u"Tekniikka ja \u00e4\u00e4kk\u00f6set"_s);
    QCOMPARE(session.user, u"Testi K\u00e4ytt\u00e4j\u00e4"_s);
    QCOMPARE(personal, 1);
    const std::optional<MessageRecord> first = db_->message(1);
    QVERIFY(first);
    QCOMPARE(first->to, u"Testi K\u00e4ytt\u00e4j\u00e4"_s);
    QCOMPARE(first->from, u"Pekka P\u00f6ll\u00f6"_s);
    QCOMPARE(first->subj, u"\u00c4\u00e4nestys p\u00e4\u00e4ttyy"_s);
    QCOMPARE(first->body, u"Hyv\u00e4\u00e4 p\u00e4iv\u00e4\u00e4, K\u00e4ytt\u00e4j\u00e4!\r\n"
                          u"\u00d6isin on hiljaista.\r\n"_s);
    QCOMPARE(texts.first().body, u"Tervetuloa Kaamokseen, hyv\u00e4\u00e4 y\u00f6t\u00e4!\r\n"_s);
}

// Each row gives the sender field's bytes, the text's bytes and the text as read back. Letters the
// set lacks become "?": code page 437 loses "ã", "€" and "あ", while the Latin-1 row writes "€" as
// byte 80 and gets it back. The lone E3 at the end of each text is the line end.
void tst_QwkCharset::replyBytes_data() {
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("fromField");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("readBack");

    // "ã" is the QWK line end's byte in Latin-1, so that set cannot carry it; the UTF-8 of
    // "\u3042" starts with that byte and still reads back as the letter.
    QTest::newRow("code page 437") << int(charset::Ibm) << QByteArray("TESTI K\x8eYTT\x8eJ\x8e")
                                   << QByteArray("Hyv\x84\x84 y\x94t\x84 ? ? ?\xe3")
                                   << u"Hyv\u00e4\u00e4 y\u00f6t\u00e4 ? ? ?\r\n"_s;
    QTest::newRow("Latin-1") << int(charset::Latin1) << QByteArray("TESTI K\xc4YTT\xc4J\xc4")
                             << QByteArray("Hyv\xe4\xe4 y\xf6t\xe4 ? \x80 ?\xe3")
                             << u"Hyv\u00e4\u00e4 y\u00f6t\u00e4 ? \u20ac ?\r\n"_s;
    QTest::newRow("UTF-8") << int(charset::Utf8)
                           << QByteArray("TESTI K\xc3\x84YTT\xc3\x84J\xc3\x84")
                           << QByteArray("Hyv\xc3\xa4\xc3\xa4 y\xc3\xb6t\xc3\xa4 \xc3\xa3 "
                                         "\xe2\x82\xac \xe3\x81\x82\xe3")
                           << u"Hyv\u00e4\u00e4 y\u00f6t\u00e4 \u00e3 \u20ac \u3042\r\n"_s;
}

void tst_QwkCharset::replyBytes() {
    QFETCH(int, charset);
    QFETCH(QByteArray, fromField);
    QFETCH(QByteArray, text);
    QFETCH(QString, readBack);

    MessageRecord m;
    m.folder = folder::Outbox;
    m.area = 1;
    m.from = u"Testi K\u00e4ytt\u00e4j\u00e4"_s;
    m.to = u"Pekka P\u00f6ll\u00f6"_s;
    m.subj = u"\u00c4\u00e4nestys p\u00e4\u00e4ttyy"_s;
    m.date = QDateTime(QDate(2026, 12, 15), QTime(10, 0));
    m.body = u"Hyv\u00e4\u00e4 y\u00f6t\u00e4 \u00e3 \u20ac \u3042\r\n"_s;
    const reply::QwkReplyMessage message(m, false, 1, false, false, charset);
    const QByteArray copy = message.copy(m.to);
    // One header block of 128 bytes and one text block of 128, as even the UTF-8 text fits in a
    // single block.
    QCOMPARE(copy.size(), 256);
    // The sender is the 25-byte field at offset 46 of a QWK header, filled up with spaces. Its
    // length is in bytes: the name has 14 letters, but in UTF-8 its three "Ä" make it 17 bytes,
    // which leaves 8 spaces.
    QCOMPARE(copy.mid(46, 25), fromField.leftJustified(25, ' '));
    QCOMPARE(copy.mid(128), text.leftJustified(128, ' '));

    // rilo's own importer, reading the system's set, gets back what the set carried.
    QwkReader reader(*db_, *settings_, progress_);
    reader.setCharset(charset);
    // With a title block in front, the reply has the layout of a packet's message file and can be
    // read as an incoming message.
    const QByteArray messages = reply::QwkReplyMessage::titleBlock(u"KAAMOS"_s) + copy;
    // This CONTROL.DAT is in Latin-1 and is read here in the row's set, which may garble its
    // names; only the message's own fields are compared below.
    QVERIFY(reader.readData(fixtureFile(u"CONTROL.DAT"_s), messages).ok);
    const std::optional<MessageRecord> read = db_->message(1);
    QVERIFY(read);
    // The bytes carry the sender in capitals, yet "Testi Käyttäjä" is expected back, so the reader
    // must restore the case, also for letters outside ASCII. All three fields fit in 25 bytes even
    // in UTF-8, so none is cut.
    QCOMPARE(read->from, m.from);
    QCOMPARE(read->to, m.to);
    QCOMPARE(read->subj, m.subj);
    // Compared with the row's text and not with m.body, because two of the three sets cannot carry
    // every letter.
    QCOMPARE(read->body, readBack);
}

QTEST_GUILESS_MAIN(tst_QwkCharset)
#include "tst_QwkCharset.moc"
