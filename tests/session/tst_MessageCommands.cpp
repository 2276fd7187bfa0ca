#include "SessionFixture.h"
#include "TestEnvironment.h"

#include "session/FolderListing.h"
#include "session/MessageCommands.h"
#include "session/OpenSession.h"

#include <QTest>

#include <memory>

using namespace rilo;
using namespace rilo::session;
using namespace rilo::test::session;
using namespace Qt::StringLiterals;

namespace msgdata = store::msgdata;

class tst_MessageCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deleteThreeInboxMessagesAndUndoOne();
    void deleteAndRestoreByFolder_data();
    void deleteAndRestoreByFolder();
    void moveSetsBitForTargetKind_data();
    void moveSetsBitForTargetKind();
    void moveIntoPrivateOnlyAreaAndBack();
    void moveToThirdAreaKeepsOneBitAndFirstOrigin();
    void moveIgnoresSameAreaMissingAreaAndOtherFolders();
    void togglePrivate_data();
    void togglePrivate();
    void moveCarriesAChangedPrivateMark();
    void deleteReplacesEarlierDecisions();
    void deleteWhereTheSystemTakesNone_data();
    void deleteWhereTheSystemTakesNone();
    void privateMarkOnlyInTheInbox_data();
    void privateMarkOnlyInTheInbox();
    void markReadAndUnread();
    void areasByName();

private:
    store::SessionDatabase& db() { return session_->database(); }
    store::MessageRecord message(const QString& subj) {
        return db().message(keyOf(db(), subj)).value_or(store::MessageRecord{});
    }
    FolderListing listing() { return FolderListing(*session_, *settings_); }

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<OpenSession> session_;
    std::unique_ptr<MessageCommands> commands_;
};

void tst_MessageCommands::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    const QString path = env_->path(u"s.dks"_s);
    createInboxSession(path);
    session_ = std::make_unique<OpenSession>(path);
    commands_ = std::make_unique<MessageCommands>(session_->database());
}

void tst_MessageCommands::cleanup() {
    commands_.reset();
    session_.reset();
    settings_.reset();
    env_.reset();
}

void tst_MessageCommands::deleteThreeInboxMessagesAndUndoOne() {
    QVERIFY(!listing().hasReplyWork());
    const int y2Status = message(u"y2"_s).status;
    for (const QString& subj : {u"y1"_s, u"y2"_s, u"y3"_s})
        commands_->deleteMessage(keyOf(db(), subj));

    for (const QString& subj : {u"y1"_s, u"y2"_s, u"y3"_s}) {
        const store::MessageRecord m = message(subj);
        QCOMPARE(m.folder, folder::Deleted);
        QCOMPARE(m.data, msgdata::Deleted);
        QVERIFY(m.status & msgstatus::DeletePending);
    }
    QVERIFY(listing().hasReplyWork());
    QVERIFY(subjects(listing().list(NodeKind::Area, u"Yleinen"_s)).isEmpty());
    QCOMPARE(subjects(listing().list(NodeKind::Trashcan, QString())),
             (QStringList{u"y1"_s, u"y2"_s, u"y3"_s}));

    commands_->restoreMessage(keyOf(db(), u"y2"_s));
    const store::MessageRecord restored = message(u"y2"_s);
    QCOMPARE(restored.folder, folder::Incoming);
    QCOMPARE(restored.data, msgdata::NoChange);
    QCOMPARE(restored.status, y2Status);
    QCOMPARE(subjects(listing().list(NodeKind::Trashcan, QString())),
             (QStringList{u"y1"_s, u"y3"_s}));
}

void tst_MessageCommands::deleteAndRestoreByFolder_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("restored");

    QTest::newRow("outbox") << folder::Outbox << folder::Deleted << folder::Outbox;
    QTest::newRow("sent is removed") << folder::Sent << folder::Removed << folder::Removed;
    QTest::newRow("removed stays") << folder::Removed << folder::Removed << folder::Removed;
}

void tst_MessageCommands::deleteAndRestoreByFolder() {
    QFETCH(int, before);
    QFETCH(int, deleted);
    QFETCH(int, restored);
    const qint64 key = addMessage(db(), before, 1, 0, u"oma"_s, kUser);
    commands_->deleteMessage(key);
    QCOMPARE(message(u"oma"_s).folder, deleted);
    QCOMPARE(message(u"oma"_s).data, msgdata::NoChange);
    if (deleted == folder::Removed) {
        for (const NodeKind kind : {NodeKind::Outbox, NodeKind::Sent, NodeKind::Trashcan,
                                    NodeKind::Personal, NodeKind::Area}) {
            QVERIFY(!subjects(listing().list(kind, u"Yleinen"_s)).contains(u"oma"_s));
        }
        return; // the trashcan never lists it, so it cannot be restored
    }
    commands_->restoreMessage(key);
    QCOMPARE(message(u"oma"_s).folder, restored);
}

void tst_MessageCommands::moveSetsBitForTargetKind_data() {
    QTest::addColumn<QString>("subj");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("bit");

    QTest::newRow("public into private-only") << u"y1"_s << 2 << msgstatus::MovePrivateChanged;
    QTest::newRow("public into public-only") << u"y1"_s << 4 << msgstatus::MovePending;
    QTest::newRow("public into both") << u"a1"_s << 1 << msgstatus::MovePending;
    QTest::newRow("private into public-only") << u"v1"_s << 4 << msgstatus::MovePrivateChanged;
    QTest::newRow("private into both") << u"v1"_s << 1 << msgstatus::MovePending;
    QTest::newRow("into an area that takes neither") << u"y1"_s << 3 << msgstatus::MovePending;
}

void tst_MessageCommands::moveSetsBitForTargetKind() {
    QFETCH(QString, subj);
    QFETCH(int, target);
    QFETCH(int, bit);
    const store::MessageRecord before = message(subj);
    commands_->moveMessage(before.index, target);
    const store::MessageRecord after = message(subj);
    QCOMPARE(after.area, target);
    QCOMPARE(after.data, before.area);
    QCOMPARE(after.status, before.status | bit);
    QCOMPARE(after.folder, folder::Incoming);
}

void tst_MessageCommands::moveIntoPrivateOnlyAreaAndBack() {
    const store::MessageRecord before = message(u"y1"_s);
    commands_->moveMessage(before.index, 2);
    QCOMPARE(message(u"y1"_s).status, before.status | msgstatus::MovePrivateChanged);
    QVERIFY(listing().hasReplyWork());
    QCOMPARE(subjects(listing().list(NodeKind::Area, u"Vain yksityiset"_s)),
             (QStringList{u"y1"_s, u"v1"_s}));

    commands_->moveMessage(before.index, 1);
    const store::MessageRecord back = message(u"y1"_s);
    QCOMPARE(back.area, 1);
    QCOMPARE(back.data, msgdata::NoChange);
    QCOMPARE(back.status, before.status);
    QVERIFY(!listing().hasReplyWork());

    // Once back, a new move starts from the area it is in.
    commands_->moveMessage(before.index, 4);
    QCOMPARE(message(u"y1"_s).data, 1);
    QCOMPARE(message(u"y1"_s).status, before.status | msgstatus::MovePending);
}

void tst_MessageCommands::moveToThirdAreaKeepsOneBitAndFirstOrigin() {
    const store::MessageRecord before = message(u"y1"_s);
    commands_->moveMessage(before.index, 2); // private only: 4096
    commands_->moveMessage(before.index, 4); // public only: 2048 replaces it
    store::MessageRecord m = message(u"y1"_s);
    QCOMPARE(m.area, 4);
    QCOMPARE(m.data, 1);
    QCOMPARE(m.status, before.status | msgstatus::MovePending);

    commands_->moveMessage(before.index, 2);
    QCOMPARE(message(u"y1"_s).status, before.status | msgstatus::MovePrivateChanged);

    commands_->moveMessage(before.index, 1);
    QCOMPARE(message(u"y1"_s), before);
}

void tst_MessageCommands::moveCarriesAChangedPrivateMark() {
    const store::MessageRecord before = message(u"y1"_s);
    commands_->togglePrivate(before.index);  // shown private
    commands_->moveMessage(before.index, 5); // takes both kinds: still shown private
    store::MessageRecord m = message(u"y1"_s);
    QCOMPARE(m.status, before.status | msgstatus::MovePrivateChanged);
    QCOMPARE(m.data, 1);
    commands_->moveMessage(before.index, 4); // public only: back to the received mark
    m = message(u"y1"_s);
    QCOMPARE(m.status, before.status | msgstatus::MovePending);
    QCOMPARE(m.data, 1);
    QCOMPARE(m.area, 4);
}

void tst_MessageCommands::moveIgnoresSameAreaMissingAreaAndOtherFolders() {
    const store::MessageRecord y1 = message(u"y1"_s);
    commands_->moveMessage(y1.index, 1);
    commands_->moveMessage(y1.index, 99);
    QCOMPARE(message(u"y1"_s), y1);

    const qint64 sent = addMessage(db(), folder::Sent, 1, 0, u"lähetetty"_s);
    const store::MessageRecord before = *db().message(sent);
    commands_->moveMessage(sent, 4);
    QCOMPARE(*db().message(sent), before);
}

void tst_MessageCommands::togglePrivate_data() {
    QTest::addColumn<QString>("subj");
    QTest::addColumn<int>("moveTo");
    QTest::addColumn<int>("firstToggle"); // bits expected after one toggle, beyond the start

    QTest::newRow("unmoved, both kinds allowed") << u"y1"_s << 0 << msgstatus::PrivateChanged;
    QTest::newRow("public-only area refuses") << u"a1"_s << 0 << 0;
    QTest::newRow("private-only area refuses") << u"v1"_s << 0 << 0;
    QTest::newRow("moved: 2048 and 4096 swap") << u"a1"_s << 1 << msgstatus::MovePrivateChanged;
}

void tst_MessageCommands::togglePrivate() {
    QFETCH(QString, subj);
    QFETCH(int, moveTo);
    QFETCH(int, firstToggle);
    const qint64 key = keyOf(db(), subj);
    if (moveTo != 0)
        commands_->moveMessage(key, moveTo);
    const store::MessageRecord start = message(subj);
    constexpr int kMoveBits = msgstatus::MovePending | msgstatus::MovePrivateChanged;

    commands_->togglePrivate(key);
    const int once = message(subj).status;
    // A changed mark waits for the reply packet like any other decision.
    if (firstToggle != 0)
        QVERIFY(message(subj).data > msgdata::NoChange);
    if (moveTo != 0)
        QCOMPARE(once, (start.status & ~kMoveBits) | firstToggle);
    else
        QCOMPARE(once, start.status | firstToggle);

    commands_->togglePrivate(key);
    QCOMPARE(message(subj).status, start.status);
    QCOMPARE(message(subj).data, start.data);
}

void tst_MessageCommands::deleteReplacesEarlierDecisions() {
    // A delete goes out alone, from the area the message came from; undoing it leaves the
    // message as received.
    const store::MessageRecord a1 = message(u"a1"_s);
    commands_->moveMessage(a1.index, 2);
    commands_->togglePrivate(a1.index);
    commands_->deleteMessage(a1.index);
    store::MessageRecord m = message(u"a1"_s);
    QCOMPARE(m.area, 4);
    QCOMPARE(m.status, a1.status | msgstatus::DeletePending);
    QCOMPARE(m.data, msgdata::Deleted);
    QCOMPARE(m.folder, folder::Deleted);
    commands_->restoreMessage(a1.index);
    QCOMPARE(message(u"a1"_s), a1);

    const store::MessageRecord y1 = message(u"y1"_s);
    commands_->togglePrivate(y1.index);
    commands_->deleteMessage(y1.index);
    QCOMPARE(message(u"y1"_s).status, y1.status | msgstatus::DeletePending);
    commands_->restoreMessage(y1.index);
    QCOMPARE(message(u"y1"_s), y1);
    QVERIFY(!listing().hasReplyWork());
}

void tst_MessageCommands::deleteWhereTheSystemTakesNone_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<int>("deletion");
    QTest::addColumn<int>("data");
    QTest::addColumn<bool>("replyWork");
    // A QWK system takes no delete commands: the message leaves this session only.
    QTest::newRow("QWK") << store::packetformat::Qwk << true
                         << int(MessageCommands::Deletion::HereOnly) << msgdata::DeletedHere
                         << false;
    // An OMEN area without the delete bit offers no delete; the record-level command still
    // leaves it pending, as before.
    QTest::newRow("OMEN") << store::packetformat::Omen << false
                          << int(MessageCommands::Deletion::Deleted) << msgdata::Deleted << true;
}

void tst_MessageCommands::deleteWhereTheSystemTakesNone() {
    QFETCH(int, format);
    QFETCH(bool, offered);
    QFETCH(int, deletion);
    QFETCH(int, data);
    QFETCH(bool, replyWork);
    store::SessionRecord record = db().session();
    record.format = format;
    db().saveSession(record);
    // "Luku" takes no delete commands.
    QCOMPARE(listing().list(NodeKind::Area, u"Luku"_s).commands.deleteMessage, offered);

    const store::MessageRecord l1 = message(u"l1"_s);
    QCOMPARE(int(commands_->deleteMessage(l1.index)), deletion);
    const store::MessageRecord deleted = message(u"l1"_s);
    QCOMPARE(deleted.folder, folder::Deleted);
    QCOMPARE(deleted.data, data);
    QCOMPARE(bool(deleted.status & msgstatus::DeletePending), replyWork);
    QCOMPARE(listing().hasReplyWork(), replyWork);
    QCOMPARE(subjects(listing().list(NodeKind::Trashcan, QString())), QStringList{u"l1"_s});

    commands_->restoreMessage(l1.index);
    QCOMPARE(message(u"l1"_s), l1);
    QVERIFY(!listing().hasReplyWork());
}

void tst_MessageCommands::privateMarkOnlyInTheInbox_data() {
    QTest::addColumn<int>("folder");
    QTest::newRow("sent") << folder::Sent;
    QTest::newRow("removed") << folder::Removed;
    QTest::newRow("outbox") << folder::Outbox;
    QTest::newRow("deleted") << folder::Deleted;
}

void tst_MessageCommands::privateMarkOnlyInTheInbox() {
    QFETCH(int, folder);
    const qint64 key = addMessage(db(), folder, 1, 0, u"oma"_s, kUser);
    const store::MessageRecord before = *db().message(key);
    commands_->togglePrivate(key);
    QCOMPARE(*db().message(key), before);
}

void tst_MessageCommands::markReadAndUnread() {
    const QList<qint64> keys{keyOf(db(), u"y1"_s), keyOf(db(), u"v1"_s), keyOf(db(), u"a2"_s)};
    commands_->markRead({});
    commands_->markRead(keys);
    for (const MessageRow& row : listing().list(NodeKind::Area, u"Yleinen"_s).rows)
        QCOMPARE(row.read, row.subj == u"y1"_s);
    for (const qint64 key : keys)
        QVERIFY(db().message(key)->read);
    QVERIFY(!message(u"a1"_s).read);

    commands_->markUnread({keys.first()});
    QVERIFY(!db().message(keys[0])->read);
    QVERIFY(db().message(keys[1])->read);
}

void tst_MessageCommands::areasByName() {
    QStringList names;
    for (const store::AreaRecord& area : commands_->areasByName())
        names.append(area.name);
    QCOMPARE(names,
             (QStringList{u"Luku"_s, u"Tyhjä"_s, u"Vain yksityiset"_s, u"Yleinen"_s, u"Äänet"_s}));
}

QTEST_GUILESS_MAIN(tst_MessageCommands)
#include "tst_MessageCommands.moc"
