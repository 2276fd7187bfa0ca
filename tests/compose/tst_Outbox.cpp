#include "TestEnvironment.h"

#include "compose/FormatCodeExpander.h"
#include "compose/Outbox.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"

#include <QTest>

#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;
using compose::Outbox;
using compose::OutgoingMessage;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override {
        return QDateTime(QDate(2026, 12, 15), QTime(9, 30, 45), Qt::UTC);
    }
};

constexpr int kArea = 7;

} // namespace

class tst_Outbox : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void storeFilesAnExpandedNewMessage();
    void signatureGoesIntoNewMessagesAndReplies_data();
    void signatureGoesIntoNewMessagesAndReplies();
    void statusFromTheMarks_data();
    void statusFromTheMarks();
    void storeRefusesAMessageWithoutArea();
    void updateRewritesTheHeaderAndKeepsTheBodyAsShown();
    void updateOfAGoneRecordChangesNothing_data();
    void updateOfAGoneRecordChangesNothing();
    void readGivesOnlyOutboxRecords();

private:
    OutgoingMessage message() const;
    QList<store::MessageRecord> allRecords();

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<store::SessionDatabase> db_;
    std::unique_ptr<compose::FormatCodeExpander> expander_;
    std::unique_ptr<Outbox> outbox_;
    FixedClock clock_;
};

void tst_Outbox::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    const QString path = env_->path(u"session.dks"_s);
    store::SessionDatabase::create(path);
    db_ = std::make_unique<store::SessionDatabase>(path);
    store::SessionRecord session;
    session.bbsName = u"Testi BBS"_s;
    session.user = u"Matti Meikäläinen"_s;
    session.format = store::packetformat::Qwk;
    db_->saveSession(session);
    db_->addArea({0, u"Yleinen"_s, kArea, store::areastatus::Qwk});
    expander_ =
        std::make_unique<compose::FormatCodeExpander>(*settings_, clock_, [] { return 0.0; });
    outbox_ = std::make_unique<Outbox>(*db_, *settings_, clock_, *expander_);
}

void tst_Outbox::cleanup() {
    outbox_.reset();
    expander_.reset();
    db_.reset();
    settings_.reset();
    env_.reset();
}

OutgoingMessage tst_Outbox::message() const {
    OutgoingMessage m;
    m.from = u"Matti Meikäläinen"_s;
    m.to = u"Maija; Pekka"_s;
    m.area = kArea;
    m.subject = u"Aihe"_s;
    m.body = u"Rivi @TAG@\r\ntoinen"_s;
    m.reference = u"1234"_s;
    return m;
}

QList<store::MessageRecord> tst_Outbox::allRecords() {
    QList<store::MessageRecord> records;
    for (qint64 index = 1; index <= 10; ++index) {
        if (const auto record = db_->message(index))
            records.append(*record);
    }
    return records;
}

void tst_Outbox::storeFilesAnExpandedNewMessage() {
    const std::optional<qint64> index = outbox_->StoreOutgoingMessage(message());
    QVERIFY(index);
    const store::MessageRecord r = db_->message(*index).value();
    QCOMPARE(r.folder, store::folder::Outbox);
    QCOMPARE(r.read, false);
    QCOMPARE(r.data, -1);
    QCOMPARE(r.nbr, 0);
    QCOMPARE(r.chainPrev, 1234);
    QCOMPARE(r.chainNext, 0);
    QCOMPARE(r.date, QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC));
    QCOMPARE(r.status, store::msgstatus::Public);
    QCOMPARE(r.area, kArea);
    QCOMPARE(r.from, u"Matti Meikäläinen"_s);
    QCOMPARE(r.to, u"Maija; Pekka"_s);
    QCOMPARE(r.subj, u"Aihe"_s);
    // The default message format; the user's own "@TAG@" stays as typed.
    QCOMPARE(r.body, u"Rivi @TAG@\r\ntoinen\r\n\r\n___rilo 1.0.0 [qwk]\r\n..."_s);

    OutgoingMessage unanswered = message();
    unanswered.reference.clear();
    QCOMPARE(db_->message(*outbox_->StoreOutgoingMessage(unanswered))->chainPrev, 0);
}

void tst_Outbox::signatureGoesIntoNewMessagesAndReplies_data() {
    QTest::addColumn<QString>("reference");
    QTest::newRow("new message") << QString();
    QTest::newRow("reply") << u"1234"_s;
}

void tst_Outbox::signatureGoesIntoNewMessagesAndReplies() {
    QFETCH(QString, reference);
    // A signature of two lines, as the settings dialog stores it.
    settings_->save(store::settings::Sig, u"Matti@CR@Kaamos BBS"_s);
    OutgoingMessage m = message();
    m.body = u"Teksti"_s;
    m.reference = reference;
    const store::MessageRecord r = db_->message(*outbox_->StoreOutgoingMessage(m)).value();
    QCOMPARE(r.body, u"Teksti\r\n\r\nMatti\r\nKaamos BBS\r\n___rilo 1.0.0 [qwk]\r\n..."_s);
}

void tst_Outbox::statusFromTheMarks_data() {
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<bool>("privateMark");
    QTest::addColumn<bool>("rot13");
    QTest::addColumn<int>("status");
    QTest::newRow("public") << false << false << false << 1;
    QTest::newRow("private") << false << true << false << 2;
    QTest::newRow("receipt, public") << true << false << false << 65;
    QTest::newRow("all three") << true << true << true << 64 + 2 + 131072;
    QTest::newRow("rot13, public") << false << false << true << 131073;
}

void tst_Outbox::statusFromTheMarks() {
    QFETCH(bool, receipt);
    QFETCH(bool, privateMark);
    QFETCH(bool, rot13);
    QFETCH(int, status);
    OutgoingMessage m = message();
    m.receipt = receipt;
    m.privateMark = privateMark;
    m.rot13 = rot13;
    QCOMPARE(db_->message(*outbox_->StoreOutgoingMessage(m))->status, status);
}

void tst_Outbox::storeRefusesAMessageWithoutArea() {
    OutgoingMessage m = message();
    m.area.reset();
    QVERIFY(!outbox_->StoreOutgoingMessage(m));
    QCOMPARE(db_->messageCount(), 0);
    m.index = 1;
    QCOMPARE(outbox_->UpdateOutgoingMessage(m), Outbox::UpdateResult::NoArea);
}

void tst_Outbox::updateRewritesTheHeaderAndKeepsTheBodyAsShown() {
    const qint64 index = *outbox_->StoreOutgoingMessage(message());
    store::MessageRecord before = db_->message(index).value();
    before.read = true;
    db_->updateMessage(before);

    std::optional<OutgoingMessage> edited = outbox_->read(index);
    QVERIFY(edited);
    QCOMPARE(edited->body, before.body);
    edited->to = u"Kolmas"_s;
    edited->subject = u"Uusi aihe"_s;
    edited->privateMark = true;
    edited->receipt = true;
    edited->reference = u"99"_s;
    QCOMPARE(outbox_->UpdateOutgoingMessage(*edited), Outbox::UpdateResult::Updated);

    const store::MessageRecord after = db_->message(index).value();
    QCOMPARE(after.body, before.body);
    QCOMPARE(after.subj, u"Uusi aihe"_s);
    QCOMPARE(after.to, u"Kolmas"_s);
    QCOMPARE(after.status, 64 + 2);
    QCOMPARE(after.date, before.date);
    QCOMPARE(after.chainPrev, 1234);
    QCOMPARE(after.data, -1);
    QCOMPARE(after.read, true);
    QCOMPARE(db_->messageCount(), 1);
}

void tst_Outbox::updateOfAGoneRecordChangesNothing_data() {
    QTest::addColumn<int>("folderCode");
    QTest::addColumn<bool>("removed");
    QTest::newRow("deleted") << store::folder::Deleted << false;
    QTest::newRow("sent") << store::folder::Sent << false;
    QTest::newRow("removed from the table") << store::folder::Outbox << true;
}

void tst_Outbox::updateOfAGoneRecordChangesNothing() {
    QFETCH(int, folderCode);
    QFETCH(bool, removed);
    const qint64 index = *outbox_->StoreOutgoingMessage(message());
    const qint64 other = *outbox_->StoreOutgoingMessage(message());
    OutgoingMessage edited = outbox_->read(index).value();
    store::MessageRecord gone = db_->message(index).value();
    gone.folder = folderCode;
    db_->updateMessage(gone);
    if (removed)
        db_->removeMessage(index);
    const QList<store::MessageRecord> before = allRecords();

    edited.subject = u"Muutettu"_s;
    QCOMPARE(outbox_->UpdateOutgoingMessage(edited), Outbox::UpdateResult::RecordGone);
    QCOMPARE(allRecords(), before);
    QVERIFY(db_->message(other));
}

void tst_Outbox::readGivesOnlyOutboxRecords() {
    OutgoingMessage m = message();
    m.privateMark = true;
    m.rot13 = true;
    const qint64 index = *outbox_->StoreOutgoingMessage(m);
    const OutgoingMessage read = outbox_->read(index).value();
    QCOMPARE(read.from, m.from);
    QCOMPARE(read.to, m.to);
    QCOMPARE(read.area, std::optional<int>(kArea));
    QCOMPARE(read.subject, m.subject);
    QCOMPARE(read.reference, u"1234"_s);
    QCOMPARE(read.index, std::optional<qint64>(index));
    QVERIFY(read.privateMark);
    QVERIFY(read.rot13);
    QVERIFY(!read.receipt);

    store::MessageRecord sent = db_->message(index).value();
    sent.folder = store::folder::Sent;
    db_->updateMessage(sent);
    QVERIFY(!outbox_->read(index));
    QVERIFY(!outbox_->read(index + 100));
}

QTEST_GUILESS_MAIN(tst_Outbox)
#include "tst_Outbox.moc"
