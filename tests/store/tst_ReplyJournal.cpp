#include "TestEnvironment.h"

#include "store/ReplyJournal.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

// A save cut short at each point between writing the journal and removing it: the repair must
// leave the upload folder matching the session.
class tst_ReplyJournal : public QObject {
    Q_OBJECT

private slots:
    void repairsAnInterruptedSave_data();
    void repairsAnInterruptedSave();
    void noJournalChangesNothing();
};

void tst_ReplyJournal::repairsAnInterruptedSave_data() {
    QTest::addColumn<bool>("committed");
    QTest::addColumn<bool>("movedIn");
    QTest::addColumn<bool>("waitingBefore");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("outcome");
    const int finished = int(store::ReplyJournal::Outcome::Finished);
    const int rolledBack = int(store::ReplyJournal::Outcome::RolledBack);
    QTest::newRow("killed before the move")
        << false << false << false << QByteArray() << rolledBack;
    QTest::newRow("killed after the move") << false << true << false << QByteArray() << rolledBack;
    QTest::newRow("killed after the move, earlier reply waiting")
        << false << true << true << QByteArray("old") << rolledBack;
    QTest::newRow("killed before the move, earlier reply waiting")
        << false << false << true << QByteArray("old") << rolledBack;
    QTest::newRow("committed, not moved")
        << true << false << false << QByteArray("new") << finished;
    QTest::newRow("committed and moved") << true << true << true << QByteArray("new") << finished;
}

void tst_ReplyJournal::repairsAnInterruptedSave() {
    QFETCH(bool, committed);
    QFETCH(bool, movedIn);
    QFETCH(bool, waitingBefore);
    QFETCH(QByteArray, expected);
    QFETCH(int, outcome);
    using namespace store;
    test::TestEnvironment env;
    const QString sessionPath = env.path(u"s.dks"_s);
    SessionDatabase::create(sessionPath);
    SessionDatabase db(sessionPath);
    MessageRecord m;
    m.folder = committed ? folder::Sent : folder::Outbox;
    m.data = msgdata::NoChange;
    const qint64 key = db.addMessage(m);

    const QString assembly = env.path(u"up/.rilo-vastaus-1-x/"_s);
    QVERIFY(QDir().mkpath(assembly));
    store::PendingReply pending;
    pending.archive = env.path(u"up/ABC.rep"_s);
    pending.staged = assembly + u"ABC.rep"_s;
    pending.previous = waitingBefore ? assembly + u"edellinen"_s : QString();
    pending.folder = assembly;
    pending.messages = {key};
    if (waitingBefore) {
        QVERIFY(test::writeFile(pending.previous, "old"));
        QVERIFY(test::writeFile(pending.archive, "old"));
    }
    QVERIFY(test::writeFile(movedIn ? pending.archive : pending.staged, "new"));

    store::ReplyJournal journal(sessionPath);
    QVERIFY(journal.write(pending));
    QCOMPARE(int(journal.recover(db)), outcome);
    QCOMPARE(test::readFile(pending.archive), expected);
    QCOMPARE(QFileInfo::exists(pending.archive), !expected.isEmpty());
    QVERIFY(!journal.exists());
    QVERIFY(!QFileInfo::exists(assembly));
}

void tst_ReplyJournal::noJournalChangesNothing() {
    test::TestEnvironment env;
    const QString sessionPath = env.path(u"s.dks"_s);
    store::SessionDatabase::create(sessionPath);
    store::SessionDatabase db(sessionPath);
    QCOMPARE(store::ReplyJournal(sessionPath).recover(db), store::ReplyJournal::Outcome::Nothing);
}

QTEST_GUILESS_MAIN(tst_ReplyJournal)
#include "tst_ReplyJournal.moc"
