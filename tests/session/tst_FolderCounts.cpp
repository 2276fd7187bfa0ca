#include "SessionFixture.h"
#include "TestEnvironment.h"

#include "session/FolderCounts.h"
#include "session/MessageCommands.h"

#include <QTest>

using namespace rilo;
using namespace rilo::session;
using namespace rilo::test::session;
using namespace Qt::StringLiterals;

class tst_FolderCounts : public QObject {
    Q_OBJECT

private slots:
    void countsFollowReadingAndCommands();
    void replyWorkIsOutboxOrPendingDecision();
};

namespace {

// "area:unread/total ..." for areas 1-5, then the inbox and the personal view.
QString summary(store::SessionDatabase& db) {
    const QStringList names{kUser, u"Alias Yksi"_s, u"D'Artagnan"_s, u"Kolmas Nimi"_s};
    const FolderCounts counts = FolderCounts::read(db, names);
    QStringList parts;
    for (int area = 1; area <= 5; ++area) {
        const MessageCount c = counts.area(area);
        parts.append(u"%1:%2/%3"_s.arg(area).arg(c.unread).arg(c.total));
    }
    parts.append(u"inbox:%1/%2"_s.arg(counts.inbox.unread).arg(counts.inbox.total));
    parts.append(u"personal:%1/%2"_s.arg(counts.personal.unread).arg(counts.personal.total));
    return parts.join(u' ');
}

} // namespace

void tst_FolderCounts::countsFollowReadingAndCommands() {
    test::TestEnvironment env;
    const QString path = env.path(u"laskut.dks"_s);
    store::SessionDatabase::create(path);
    store::SessionDatabase db(path);
    addAreas(db);
    addInbox(db);
    addOtherFolders(db);
    MessageCommands commands(db);

    // Only received mail counts; outbox, sent and deleted messages do not.
    QCOMPARE(summary(db), u"1:3/3 2:1/1 3:2/2 4:2/2 5:0/0 inbox:8/8 personal:4/4"_s);

    commands.markRead({keyOf(db, u"y1"_s), keyOf(db, u"v1"_s)});
    QCOMPARE(summary(db), u"1:2/3 2:0/1 3:2/2 4:2/2 5:0/0 inbox:6/8 personal:3/4"_s);

    commands.deleteMessage(keyOf(db, u"y2"_s));
    QCOMPARE(summary(db), u"1:1/2 2:0/1 3:2/2 4:2/2 5:0/0 inbox:5/7 personal:2/3"_s);

    commands.moveMessage(keyOf(db, u"a1"_s), 5);
    QCOMPARE(summary(db), u"1:1/2 2:0/1 3:2/2 4:1/1 5:1/1 inbox:5/7 personal:2/3"_s);

    commands.markUnread({keyOf(db, u"v1"_s)});
    commands.restoreMessage(keyOf(db, u"y2"_s));
    QCOMPARE(summary(db), u"1:2/3 2:1/1 3:2/2 4:1/1 5:1/1 inbox:7/8 personal:4/4"_s);
}

void tst_FolderCounts::replyWorkIsOutboxOrPendingDecision() {
    test::TestEnvironment env;
    for (const bool outbox : {false, true}) {
        const QString path = env.path(outbox ? u"lahtevat.dks"_s : u"siirto.dks"_s);
        store::SessionDatabase::create(path);
        store::SessionDatabase db(path);
        addAreas(db);
        addInbox(db);
        QVERIFY(!FolderCounts::read(db, {}).replyWork);
        if (outbox)
            addMessage(db, store::folder::Outbox, 1, 0, u"uusi"_s);
        else
            MessageCommands(db).moveMessage(keyOf(db, u"a1"_s), 5);
        QVERIFY(FolderCounts::read(db, {}).replyWork);
    }
}

QTEST_GUILESS_MAIN(tst_FolderCounts)
#include "tst_FolderCounts.moc"
