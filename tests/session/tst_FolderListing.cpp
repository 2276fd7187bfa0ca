#include "SessionFixture.h"
#include "TestEnvironment.h"

#include "session/FolderListing.h"
#include "session/MessageCommands.h"
#include "session/OpenSession.h"
#include "store/SettingsCatalog.h"

#include <QTest>

#include <memory>

using namespace rilo;
using namespace rilo::session;
using namespace rilo::test::session;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(rilo::session::NodeKind)
Q_DECLARE_METATYPE(rilo::session::CommandState)

class tst_FolderListing : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsNode_data();
    void listsNode();
    void personalNames_data();
    void personalNames();
    void sortOrderAppliesToList_data();
    void sortOrderAppliesToList();
    void everyListingOfAnAreaAgrees_data();
    void everyListingOfAnAreaAgrees();
    void sentAndPersonalReplaceNavigation();
    void areaNavigationKeptBetweenAreas();
    void areaNavigationBuiltOnFirstUse();
    void areaNavigationFollowsSortChange();
    void emptyInboxEmptiesNavigation();
    void hasReplyWork();
    void areaForNewMessage_data();
    void areaForNewMessage();

private:
    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<OpenSession> session_;
    std::unique_ptr<FolderListing> listing_;
    int counter_ = 0;
};

void tst_FolderListing::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    settings_->save(store::settings::Aliases, u"Alias Yksi\r\nD'Artagnan\r\n  Kolmas Nimi  "_s);
    const QString path = env_->path(u"s%1.dks"_s.arg(++counter_));
    store::SessionDatabase::create(path);
    {
        store::SessionDatabase db(path);
        store::Transaction transaction(db.database());
        addAreas(db);
        addInbox(db);
        addOtherFolders(db);
        transaction.commit();
    }
    session_ = std::make_unique<OpenSession>(path);
    listing_ = std::make_unique<FolderListing>(*session_, *settings_);
}

void tst_FolderListing::cleanup() {
    listing_.reset();
    session_.reset();
    settings_.reset();
    env_.reset();
}

void tst_FolderListing::listsNode_data() {
    QTest::addColumn<NodeKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<CommandState>("enabled");

    QTest::newRow("root") << NodeKind::Root << u"Testi BBS"_s << QStringList() << commands({});
    QTest::newRow("inbox") << NodeKind::Inbox << u"Saapuneet"_s << QStringList() << commands({});
    QTest::newRow("outbox by area")
        << NodeKind::Outbox << u"Lähtevät"_s << QStringList{u"oa"_s, u"ob"_s}
        << commands(u"all new delete"_s);
    QTest::newRow("sent by area") << NodeKind::Sent << u"Lähetetyt"_s
                                  << QStringList{u"s1"_s, u"s2"_s} << commands(u"all delete"_s);
    QTest::newRow("trashcan") << NodeKind::Trashcan << u"Poistetut"_s
                              << QStringList{u"t1"_s, u"t2"_s} << commands(u"all undo"_s);
    QTest::newRow("personal: user and three aliases")
        << NodeKind::Personal << u"Henkilökohtaiset"_s
        << QStringList{u"y2"_s, u"y3"_s, u"v1"_s, u"l1"_s} << commands(u"all read unread"_s);
    QTest::newRow("area allowing everything")
        << NodeKind::Area << u"Yleinen"_s << QStringList{u"y1"_s, u"y2"_s, u"y3"_s}
        << commands(u"all read unread new replyall reply forward delete move private"_s);
    QTest::newRow("area name in other case")
        << NodeKind::Area << u"YLEINEN"_s << QStringList{u"y1"_s, u"y2"_s, u"y3"_s}
        << commands(u"all read unread new replyall reply forward delete move private"_s);
    // A QWK system takes no deletes: the area offers a delete from the session only.
    QTest::newRow("read-only area") << NodeKind::Area << u"Luku"_s << QStringList{u"l1"_s, u"l2"_s}
                                    << commands(u"all read unread delete"_s);
    QTest::newRow("private-only area: no private mark")
        << NodeKind::Area << u"Vain yksityiset"_s << QStringList{u"v1"_s}
        << commands(u"all read unread new replyall reply forward delete move"_s);
    QTest::newRow("empty area keeps new message")
        << NodeKind::Area << u"Tyhjä"_s << QStringList() << commands(u"read unread new"_s);
    QTest::newRow("unknown area") << NodeKind::Area << u"Kadonnut"_s << QStringList()
                                  << commands({});
}

void tst_FolderListing::listsNode() {
    QFETCH(NodeKind, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(CommandState, enabled);

    const Listing listing = listing_->list(kind, text);
    QCOMPARE(subjects(listing), expected);
    QCOMPARE(listing.count(), expected.size());
    QCOMPARE(listing.commands, enabled);
    QCOMPARE(session_->lastFolder(), int(kind));
}

void tst_FolderListing::personalNames_data() {
    QTest::addColumn<QString>("aliases");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty adds nothing") << QString() << QStringList{kUser};
    QTest::newRow("lines trimmed") << u"Yksi\r\n  Kaksi Sana  \r\nKolme"_s
                                   << QStringList{kUser, u"Yksi"_s, u"Kaksi Sana"_s, u"Kolme"_s};
    QTest::newRow("trailing and blank lines dropped")
        << u"Yksi\r\n\r\n \r\n"_s << QStringList{kUser, u"Yksi"_s};
    QTest::newRow("bare line feeds")
        << u"Yksi\nKaksi"_s << QStringList{kUser, u"Yksi"_s, u"Kaksi"_s};
}

void tst_FolderListing::personalNames() {
    QFETCH(QString, aliases);
    QFETCH(QStringList, expected);
    settings_->save(store::settings::Aliases, aliases);
    QCOMPARE(listing_->personalNames(), expected);
}

void tst_FolderListing::sortOrderAppliesToList_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("expected");

    // Subjects given below in the order of their numbers (and dates).
    const QStringList finnish{u"zeta"_s, u"Åke"_s, u"alfa"_s, u"Öljy"_s, u"Beta"_s, u"ärsyke"_s};
    QTest::newRow("number ascending") << u"Nbr ASC"_s << finnish;
    QTest::newRow("date descending")
        << u"Date DESC"_s << QList<QString>(finnish.crbegin(), finnish.crend());
    QTest::newRow("subject: case ignored, å ä ö after z")
        << u"Subj ASC, Date ASC"_s
        << QStringList{u"alfa"_s, u"Beta"_s, u"zeta"_s, u"Åke"_s, u"ärsyke"_s, u"Öljy"_s};
    QTest::newRow("subject descending")
        << u"Subj DESC, Date DESC"_s
        << QStringList{u"Öljy"_s, u"ärsyke"_s, u"Åke"_s, u"zeta"_s, u"Beta"_s, u"alfa"_s};
}

void tst_FolderListing::sortOrderAppliesToList() {
    QFETCH(QString, setting);
    QFETCH(QStringList, expected);
    const QStringList subjectsByNumber{u"zeta"_s, u"Åke"_s,  u"alfa"_s,
                                       u"Öljy"_s, u"Beta"_s, u"ärsyke"_s};
    for (int i = 0; i < subjectsByNumber.size(); ++i)
        addMessage(session_->database(), folder::Incoming, 5, 100 + i, subjectsByNumber[i]);
    settings_->save(store::settings::MessagesSortedBy, setting);
    QCOMPARE(subjects(listing_->list(NodeKind::Area, u"Tyhjä"_s)), expected);
}

void tst_FolderListing::everyListingOfAnAreaAgrees_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("ascending");
    for (int item = SortOrder::Subj; item <= SortOrder::Nbr; ++item) {
        for (const bool ascending : {true, false}) {
            const SortOrder order{item, ascending};
            QTest::addRow("%s", qPrintable(order.toSetting())) << item << ascending;
        }
    }
}

// The listing that rebuilds the navigation set orders in memory; the one that keeps it asks
// the database. Both, and the set itself, must agree with the database's own order, also on
// equal values, letter case, missing dates and missing texts.
void tst_FolderListing::everyListingOfAnAreaAgrees() {
    QFETCH(int, item);
    QFETCH(bool, ascending);
    store::SessionDatabase& db = session_->database();
    const SortOrder order{item, ascending};
    settings_->save(store::settings::MessagesSortedBy, order.toSetting());
    const QStringList texts{u"Åke"_s, u"åke"_s, u"Beta"_s, u"beta"_s, u"zeta"_s, u"Äiti"_s};
    store::Transaction transaction(db.database());
    for (int i = 0; i < 18; ++i) {
        const qint64 key = addMessage(db, folder::Incoming, 1 + i % 2, 50 + i % 4, texts[i % 6],
                                      texts[(i + 2) % 6]);
        // Some dates missing or in a form of their own, one subject missing.
        store::Statement mix = db.database().prepare(
            R"(UPDATE "Messages" SET "From" = ?, "Subj" = CASE WHEN ? THEN NULL ELSE "Subj" END, )"
            R"("Date" = CASE ? WHEN 0 THEN NULL WHEN 1 THEN 'eilen' ELSE "Date" END )"
            R"(WHERE "Index" = ?)");
        mix.bindAll(texts[(i + 4) % 6], i == 7, i % 5, key).run();
    }
    transaction.commit();
    const auto keysOf = [](const Listing& listing) {
        QList<qint64> keys;
        for (const MessageRow& row : listing.rows)
            keys.append(row.index);
        return keys;
    };
    const auto databaseOrder = [&](const QString& condition, const QString& orderBy) {
        store::Statement s = db.database().prepare(
            uR"(SELECT "Index" FROM "Messages" WHERE "Folder" = 0 %1 ORDER BY %2, "Index")"_s.arg(
                condition, orderBy));
        QList<qint64> keys;
        while (s.next())
            keys.append(s.columnInt64(0));
        return keys;
    };
    const QList<qint64> expected = databaseOrder(u"AND \"Area\" = 1"_s, order.orderBy());

    const Listing rebuilt = listing_->list(NodeKind::Area, u"Yleinen"_s);
    QVERIFY(rebuilt.navigationReplaced);
    QCOMPARE(keysOf(rebuilt), expected);
    QCOMPARE(session_->navigation().keys(),
             databaseOrder(QString(), u"\"Area\", "_s + order.orderBy()));

    const Listing kept = listing_->list(NodeKind::Area, u"Yleinen"_s);
    QVERIFY(!kept.navigationReplaced);
    QCOMPARE(keysOf(kept), expected);
}

void tst_FolderListing::sentAndPersonalReplaceNavigation() {
    for (const NodeKind kind : {NodeKind::Sent, NodeKind::Personal}) {
        const Listing listing = listing_->list(kind, QString());
        QVERIFY(listing.navigationReplaced);
        QVERIFY(!listing.navigationEmpty);
        QList<qint64> keys;
        for (const MessageRow& row : listing.rows)
            keys.append(row.index);
        QCOMPARE(session_->navigation().keys(), keys);
        QCOMPARE(listing.viewerKey, std::optional<qint64>(keys.first()));
        QCOMPARE(session_->navigation().current(), keys.first());
    }
    // Nodes that keep the set leave it alone.
    const QList<qint64> personal = session_->navigation().keys();
    for (const NodeKind kind :
         {NodeKind::Root, NodeKind::Inbox, NodeKind::Outbox, NodeKind::Trashcan}) {
        const Listing listing = listing_->list(kind, QString());
        QVERIFY(!listing.navigationReplaced);
        QVERIFY(!listing.viewerKey);
        QCOMPARE(session_->navigation().keys(), personal);
    }
}

void tst_FolderListing::areaNavigationKeptBetweenAreas() {
    store::SessionDatabase& db = session_->database();
    const QStringList wholeInbox{u"y1"_s, u"y2"_s, u"y3"_s, u"v1"_s,
                                 u"l1"_s, u"l2"_s, u"a1"_s, u"a2"_s};

    Listing first = listing_->list(NodeKind::Area, u"Äänet"_s);
    QVERIFY(first.navigationReplaced);
    QCOMPARE(subjectsOf(db, session_->navigation().keys()), wholeInbox);
    QCOMPARE(first.viewerKey, std::optional<qint64>(keyOf(db, u"a1"_s)));
    QCOMPARE(session_->navigation().current(), keyOf(db, u"a1"_s));

    // Another area keeps the set, even after a delete, and only moves the viewer.
    MessageCommands(db).deleteMessage(keyOf(db, u"l1"_s));
    Listing second = listing_->list(NodeKind::Area, u"Luku"_s);
    QVERIFY(!second.navigationReplaced);
    QCOMPARE(subjectsOf(db, session_->navigation().keys()), wholeInbox);
    QCOMPARE(second.viewerKey, std::optional<qint64>(keyOf(db, u"l2"_s)));
    QCOMPARE(session_->navigation().current(), keyOf(db, u"l2"_s));

    // An area without messages leaves the viewer where it was.
    Listing empty = listing_->list(NodeKind::Area, u"Tyhjä"_s);
    QVERIFY(!empty.navigationEmpty);
    QVERIFY(!empty.viewerKey);
    QCOMPARE(session_->navigation().current(), keyOf(db, u"l2"_s));

    // A non-area node in between, or a sort change, rebuilds it.
    listing_->list(NodeKind::Outbox, QString());
    QVERIFY(listing_->list(NodeKind::Area, u"Luku"_s).navigationReplaced);
    QCOMPARE(session_->navigation().size(), wholeInbox.size() - 1);
    session_->setLastFolder(-1);
    QVERIFY(listing_->list(NodeKind::Area, u"Luku"_s).navigationReplaced);
    QVERIFY(!listing_->list(NodeKind::Area, u"Luku"_s).navigationReplaced);
}

void tst_FolderListing::areaNavigationBuiltOnFirstUse() {
    store::SessionDatabase& db = session_->database();
    listing_->list(NodeKind::Area, u"Äänet"_s);
    QVERIFY(session_->navigationDeferred());
    // Clicking on through areas never sorts the whole inbox; the set waits for the viewer.
    const Listing second = listing_->list(NodeKind::Area, u"Luku"_s);
    QVERIFY(session_->navigationDeferred());
    QCOMPARE(second.viewerKey, std::optional<qint64>(keyOf(db, u"l1"_s)));
    QCOMPARE(session_->navigation().current(), keyOf(db, u"l1"_s));
    QVERIFY(!session_->navigationDeferred());
    QCOMPARE(session_->navigation().size(), 8);
}

void tst_FolderListing::areaNavigationFollowsSortChange() {
    store::SessionDatabase& db = session_->database();
    listing_->list(NodeKind::Area, u"Yleinen"_s);
    settings_->save(store::settings::MessagesSortedBy, u"Nbr DESC"_s);
    session_->setLastFolder(-1);
    const Listing listing = listing_->list(NodeKind::Area, u"Yleinen"_s);
    QCOMPARE(subjects(listing), (QStringList{u"y3"_s, u"y2"_s, u"y1"_s}));
    // Areas stay in ascending number; the order applies inside each.
    QCOMPARE(subjectsOf(db, session_->navigation().keys()),
             (QStringList{u"y3"_s, u"y2"_s, u"y1"_s, u"v1"_s, u"l2"_s, u"l1"_s, u"a2"_s, u"a1"_s}));
    QCOMPARE(listing.viewerKey, std::optional<qint64>(keyOf(db, u"y3"_s)));
}

void tst_FolderListing::emptyInboxEmptiesNavigation() {
    session_->database().database().exec(R"(DELETE FROM "Messages" WHERE "Folder" <> 2)");
    const Listing area = listing_->list(NodeKind::Area, u"Yleinen"_s);
    QVERIFY(area.navigationEmpty);
    QVERIFY(!area.viewerKey);
    QCOMPARE(area.commands, commands(u"read unread new"_s));

    const Listing personal = listing_->list(NodeKind::Personal, QString());
    QVERIFY(personal.navigationReplaced);
    QVERIFY(personal.navigationEmpty);
    QVERIFY(!personal.viewerKey);

    QVERIFY(!listing_->list(NodeKind::Sent, QString()).navigationEmpty);
}

void tst_FolderListing::hasReplyWork() {
    store::Database& db = session_->database().database();
    QVERIFY(listing_->hasReplyWork());
    db.exec(R"(DELETE FROM "Messages" WHERE "Folder" IN (1, 3))");
    QVERIFY(!listing_->hasReplyWork());
    addMessage(session_->database(), folder::Outbox, 1, 0, u"uusi"_s);
    QVERIFY(listing_->hasReplyWork());
}

void tst_FolderListing::areaForNewMessage_data() {
    QTest::addColumn<NodeKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("area");

    QTest::newRow("outbox: first writable in table order")
        << NodeKind::Outbox << u"Lähtevät"_s << u"Yleinen"_s;
    QTest::newRow("area node") << NodeKind::Area << u"äänet"_s << u"Äänet"_s;
    QTest::newRow("unknown area") << NodeKind::Area << u"Kadonnut"_s << QString();
    QTest::newRow("inbox") << NodeKind::Inbox << u"Saapuneet"_s << QString();
    QTest::newRow("sent") << NodeKind::Sent << u"Lähetetyt"_s << QString();
}

void tst_FolderListing::areaForNewMessage() {
    QFETCH(NodeKind, kind);
    QFETCH(QString, text);
    QFETCH(QString, area);
    const std::optional<store::AreaRecord> found = listing_->areaForNewMessage(kind, text);
    QCOMPARE(found ? found->name : QString(), area);
}

QTEST_GUILESS_MAIN(tst_FolderListing)
#include "tst_FolderListing.moc"
