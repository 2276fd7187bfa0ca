#include "PacketFixtures.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "import/PacketOpener.h"
#include "session/FolderCounts.h"
#include "session/MessageCommands.h"
#include "store/PacketSource.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

const QString kUser = u"Testi K\u00e4ytt\u00e4j\u00e4"_s;

} // namespace

// A session read again from its packet in another character set keeps everything done in it.
class tst_SessionReread : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rereadKeepsWhatWasDone();
    void changedPacketIsNotAtHand();

private:
    importer::OpenPacketResult open(const importer::OpenPacketOptions& options = {});
    qint64 keyOf(store::SessionDatabase& db, int area, int nbr);

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::AppFolders> folders_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
    QString packet_;
};

void tst_SessionReread::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    folders_ = std::make_unique<store::AppFolders>();
    QVERIFY(folders_->ensureExists());
    settings_ = std::make_unique<store::SettingsStore>(folders_->settingsFile());
    dialogs_ = test::ScriptedDialogs();
    packet_ = env_->path(u"download/KAAMOS.QWK"_s);
    QVERIFY(QDir().mkpath(QFileInfo(packet_).path()));
    QList<QPair<QString, QByteArray>> entries;
    for (const QString& name : {u"CONTROL.DAT"_s, u"MESSAGES.DAT"_s, u"HELLO"_s})
        entries.append({name, test::readFile(test::testDataPath(u"qwk/Latin1Names/"_s + name))});
    QVERIFY(test::writeZip(packet_, entries));
}

void tst_SessionReread::cleanup() {
    settings_.reset();
    folders_.reset();
    env_.reset();
}

importer::OpenPacketResult tst_SessionReread::open(const importer::OpenPacketOptions& options) {
    store::QtProcessRunner runner;
    importer::SilentProgress progress;
    FixedClock clock;
    importer::PacketOpener opener(*folders_, *settings_, dialogs_, progress, runner, clock);
    return opener.open(packet_, options);
}

qint64 tst_SessionReread::keyOf(store::SessionDatabase& db, int area, int nbr) {
    store::Statement s = db.database().prepare(
        R"(SELECT "Index" FROM "Messages" WHERE "Area" = ? AND "Nbr" = ? AND "Folder" IN (0, 3))");
    s.bindAll(area, nbr);
    return s.next() ? s.columnInt64(0) : 0;
}

void tst_SessionReread::rereadKeepsWhatWasDone() {
    const importer::OpenPacketResult first = open();
    QVERIFY2(first.ok, qPrintable(first.error));
    const QString session = first.sessionPath;
    {
        store::SessionDatabase db(session);
        QCOMPARE(store::PacketSource::atHand(db.database()), QFileInfo(packet_).absoluteFilePath());
        // Read as code page 437 the user's name is not the messages' own.
        QCOMPARE(session::FolderCounts::read(db, {db.session().user}).personal.total, 0);
        session::MessageCommands commands(db);
        commands.markRead({keyOf(db, 1, 1)});
        commands.moveMessage(keyOf(db, 1, 2), 0);
        store::MessageRecord reply;
        reply.folder = store::folder::Outbox;
        reply.area = 1;
        reply.to = u"Pekka P\u00f6ll\u00f6"_s;
        reply.subj = u"Vastaus"_s;
        reply.body = u"L\u00e4htem\u00e4t\u00f6n\r\n"_s;
        db.addMessage(reply);
        reply.folder = store::folder::Sent;
        reply.body = u"L\u00e4hetetty\r\n"_s;
        db.addMessage(reply);
    }
    // Read again, the packet stays whatever the settings say of opened packets.
    settings_->save(store::settings::DeletePacketsOnOpen, u"True"_s);
    importer::OpenPacketOptions options;
    options.sessionPath = session;
    options.charset = store::charset::Latin1;
    options.rereading = true;
    const importer::OpenPacketResult again = open(options);
    QVERIFY2(again.ok, qPrintable(again.error));
    QCOMPARE(again.sessionPath, session);
    QVERIFY(QFileInfo::exists(packet_));
    QVERIFY(dialogs_.messages.isEmpty());

    store::SessionDatabase db(session);
    const store::SessionRecord record = db.session();
    QCOMPARE(record.charset, store::charset::Latin1);
    QCOMPARE(record.user, kUser);
    QCOMPARE(db.findAreaByNbr(1)->name, u"Tekniikka ja \u00e4\u00e4kk\u00f6set"_s);
    QCOMPARE(session::FolderCounts::read(db, {record.user}).personal.total, 1);
    QCOMPARE(
        settings_->get(store::settings::bbsSetting(u"Kaamos BBS"_s, store::settings::bbs::Charset)),
        u"1"_s);

    const std::optional<store::MessageRecord> read = db.message(keyOf(db, 1, 1));
    QVERIFY(read);
    QVERIFY(read->read);
    QCOMPARE(read->to, kUser);
    // The pending move is kept: the message is in its new area and the system's own in Data.
    const std::optional<store::MessageRecord> moved = db.message(keyOf(db, 0, 2));
    QVERIFY(moved);
    QCOMPARE(moved->data, 1);
    QVERIFY(moved->status & store::msgstatus::MovePending);
    QCOMPARE(moved->from, kUser);

    store::Statement own = db.database().prepare(
        R"(SELECT "Folder", "Body" FROM "Messages" WHERE "Folder" IN (1, 2) ORDER BY "Folder")");
    QVERIFY(own.next());
    QCOMPARE(own.columnInt(0), store::folder::Outbox);
    QCOMPARE(own.columnText(1), u"L\u00e4htem\u00e4t\u00f6n\r\n"_s);
    QVERIFY(own.next());
    QCOMPARE(own.columnInt(0), store::folder::Sent);
    QVERIFY(!own.next());
    QCOMPARE(db.messageCount(), 4);
}

void tst_SessionReread::changedPacketIsNotAtHand() {
    const importer::OpenPacketResult first = open();
    QVERIFY2(first.ok, qPrintable(first.error));
    store::SessionDatabase db(first.sessionPath);
    QVERIFY(store::PacketSource::atHand(db.database()));
    // The next packet of the system under the same name is another packet.
    QVERIFY(test::writeZip(packet_, {{u"CONTROL.DAT"_s, "toinen"}}));
    QVERIFY(!store::PacketSource::atHand(db.database()));
    QFile::remove(packet_);
    QVERIFY(!store::PacketSource::atHand(db.database()));
}

QTEST_GUILESS_MAIN(tst_SessionReread)
#include "tst_SessionReread.moc"
