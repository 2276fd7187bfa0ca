#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "session/OpenSession.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "ui/main/FolderTree.h"
#include "ui/main/MainActions.h"
#include "ui/main/MessageListModel.h"
#include "ui/main/MessageListView.h"
#include "ui/main/ReadingPane.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC); }
};

} // namespace

// The main window's message list: the quick filter, threads and their keys.
class tst_MainWindowList : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void quickFilterNarrowsAndEscClears();
    void threadsAreRememberedAndSteppedThrough();
    void commandsWorkOnRowsInsideThreads();

private:
    void makeSession();
    void openWindow();
    ui::MessageListView* list() const;
    QLineEdit* filter() const;
    QString status() const;

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::AppFolders> folders_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
    store::QtProcessRunner runner_;
    FixedClock clock_;
    std::unique_ptr<ui::frmMain> window_;
    QString sessionPath_;
    QHash<int, qint64> keys_; // by message number
};

void tst_MainWindowList::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    folders_ = std::make_unique<store::AppFolders>();
    QVERIFY(folders_->ensureExists());
    settings_ = std::make_unique<store::SettingsStore>(folders_->settingsFile());
    settings_->save(store::settings::DownloadFolder, env_->path(u"download/"_s));
    settings_->save(store::settings::ShowWelcomeOnStartUp, 0);
    dialogs_ = test::ScriptedDialogs();
    makeSession();
}

void tst_MainWindowList::cleanup() {
    window_.reset();
    settings_.reset();
    folders_.reset();
    env_.reset();
}

// One area: 1 with its answers 2 and 3 (3 answering 2), 4 alone, 5 answering 4, and 6 answering
// a message the packet does not hold.
void tst_MainWindowList::makeSession() {
    using namespace store;
    sessionPath_ = env_->path(u"session.dks"_s);
    SessionDatabase::create(sessionPath_);
    SessionDatabase db(sessionPath_);
    SessionRecord record;
    record.bbsName = u"Testi BBS"_s;
    record.bbsId = u"TESTI"_s;
    record.user = u"Matti"_s;
    db.saveSession(record);
    db.addArea({0, u"Yleinen"_s, 1, areastatus::Qwk | areastatus::Manageable});
    const struct {
        int nbr;
        int chainPrev;
        const char16_t* from;
        const char16_t* subj;
    } messages[] = {{1, 0, u"Maija", u"Kokous"},      {2, 1, u"Pekka", u"Re: Kokous"},
                    {3, 2, u"Maija", u"Re: Kokous"},  {4, 0, u"Liisa", u"Myydään modeemi"},
                    {5, 4, u"Pekka", u"Re: Myydään"}, {6, 99, u"Liisa", u"Re: Vanha asia"}};
    for (const auto& m : messages) {
        MessageRecord r;
        r.folder = folder::Incoming;
        r.area = 1;
        r.status = msgstatus::Public;
        r.nbr = m.nbr;
        r.chainPrev = m.chainPrev;
        r.subj = QString::fromUtf16(m.subj);
        r.from = QString::fromUtf16(m.from);
        r.to = u"Kaikki"_s;
        // 3 is the newest of all.
        r.date = QDateTime(QDate(2026, 12, 14), QTime(10, m.nbr == 3 ? 59 : m.nbr), Qt::UTC);
        r.body = u"Hei"_s;
        keys_.insert(m.nbr, db.addMessage(r));
    }
}

void tst_MainWindowList::openWindow() {
    ui::MainWindowServices services{*folders_, *settings_, dialogs_, runner_, clock_};
    window_ = std::make_unique<ui::frmMain>(services);
    window_->startUp();
    QVERIFY(window_->BuildFolderTree(sessionPath_));
    QTreeWidgetItem* area = ui::findNode(window_->folderTree(), u"area"_s);
    QVERIFY(area);
    window_->FolderClick(area);
}

ui::MessageListView* tst_MainWindowList::list() const {
    return window_->findChild<ui::MessageListView*>(u"lvMessages"_s);
}

QLineEdit* tst_MainWindowList::filter() const {
    return window_->findChild<QLineEdit*>(u"txtFilter"_s);
}

QString tst_MainWindowList::status() const {
    return window_->findChild<QLabel*>(u"StatusBar"_s)->text();
}

void tst_MainWindowList::quickFilterNarrowsAndEscClears() {
    openWindow();
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->actions().mnuViewQuickFilter->trigger();
    QVERIFY(filter()->hasFocus());

    QTest::keyClicks(filter(), u"MAIJA"_s);
    QCOMPARE(list()->keysInShownOrder(), (QList<qint64>{keys_[1], keys_[3]}));
    QCOMPARE(status(), u"Suodatin: 2 / 6 viestiä"_s);
    // Commands follow the rows left.
    QCOMPARE(list()->currentKey(), keys_[1]);
    QVERIFY(window_->actions().mnuMsgReply->isEnabled());
    QCOMPARE(window_->readingPane()->shownKey(), keys_[1]);
    QTest::keyClicks(filter(), u" x"_s);
    QCOMPARE(window_->listModel()->rowCount(), 0);
    // Nothing left to read: the pane shows no message and replying is off.
    QCOMPARE(window_->readingPane()->shownKey(), 0);
    QVERIFY(!window_->actions().mnuMsgReply->isEnabled());

    QTest::keyClick(filter(), Qt::Key_Escape);
    QVERIFY(filter()->text().isEmpty());
    QCOMPARE(window_->listModel()->rowCount(), 6);
    QVERIFY(list()->hasFocus());
    QCOMPARE(status(), u"6 viestiä"_s);

    // The filter stays over a new listing of the same area, and goes with another node.
    filter()->setText(u"pekka"_s);
    window_->actions().mnuSortBy[0]->trigger();
    QCOMPARE(window_->listModel()->rowCount(), 2);
    window_->FolderClick(ui::findNode(window_->folderTree(), u"outbox"_s));
    QVERIFY(filter()->text().isEmpty());
}

void tst_MainWindowList::threadsAreRememberedAndSteppedThrough() {
    openWindow();
    const ui::MainActions& a = window_->actions();
    QVERIFY(!a.mnuViewThreads->isChecked());
    QVERIFY(!a.mnuViewNextThread->isEnabled());
    QVERIFY(!a.mnuViewPreviousThread->isEnabled());
    QVERIFY(!a.mnuViewThreadsByNewest->isEnabled());

    a.mnuViewThreads->trigger();
    QCOMPARE(settings_->get(store::settings::ShowThreads), u"1"_s);
    QVERIFY(window_->listModel()->isThreaded());
    // Threads 1, 4 and the answer to a missing message, 6.
    QCOMPARE(window_->listModel()->rowCount(), 3);
    QCOMPARE(list()->currentKey(), keys_[1]);
    QVERIFY(a.mnuViewNextThread->isEnabled());
    QVERIFY(!a.mnuViewPreviousThread->isEnabled());
    a.mnuViewNextThread->trigger();
    QCOMPARE(list()->currentKey(), keys_[4]);
    QVERIFY(a.mnuViewPreviousThread->isEnabled());
    a.mnuViewNextThread->trigger();
    QCOMPARE(list()->currentKey(), keys_[6]);
    QVERIFY(!a.mnuViewNextThread->isEnabled());
    a.mnuViewPreviousThread->trigger();
    QCOMPARE(list()->currentKey(), keys_[4]);

    // In date order by their newest message, the thread of 1 (its answer 3 is the newest of
    // all) comes last; the current message stays current.
    a.mnuSortBy[3]->trigger();
    a.mnuViewNextThread->trigger();
    a.mnuViewThreadsByNewest->trigger();
    QCOMPARE(settings_->get(store::settings::ThreadsByNewest), u"1"_s);
    QCOMPARE(list()->currentKey(), keys_[4]);
    QCOMPARE(list()->keysInShownOrder(),
             (QList<qint64>{keys_[4], keys_[5], keys_[6], keys_[1], keys_[2], keys_[3]}));

    // A new window starts as the user left it.
    window_.reset();
    openWindow();
    QVERIFY(window_->actions().mnuViewThreads->isChecked());
    QVERIFY(window_->actions().mnuViewThreadsByNewest->isChecked());
    QVERIFY(window_->listModel()->isThreaded());
    QCOMPARE(window_->listModel()->rowCount(), 3);

    // Flat again: no thread keys, the list as before.
    window_->actions().mnuViewThreads->trigger();
    QCOMPARE(settings_->get(store::settings::ShowThreads), u"0"_s);
    QCOMPARE(window_->listModel()->rowCount(), 6);
    QVERIFY(!window_->actions().mnuViewNextThread->isEnabled());
    QVERIFY(!window_->actions().mnuViewThreadsByNewest->isEnabled());
}

void tst_MainWindowList::commandsWorkOnRowsInsideThreads() {
    settings_->save(store::settings::ShowThreads, 1);
    openWindow();
    QVERIFY(list()->selectKey(keys_[3]));
    QCOMPARE(list()->selectedKeys(), QList<qint64>{keys_[3]});
    window_->actions().mnuEditMarkUnread->trigger();
    window_->actions().mnuEditMarkRead->trigger();
    const auto read = window_->openSession()->database().message(keys_[3]);
    QVERIFY(read && read->read);

    window_->actions().mnuMsgDelete->trigger();
    const auto deleted = window_->openSession()->database().message(keys_[3]);
    QVERIFY(deleted);
    QCOMPARE(deleted->folder, store::folder::Deleted);
    // The thread stays open where the user opened it, one message shorter.
    QCOMPARE(list()->keysInShownOrder(),
             (QList<qint64>{keys_[1], keys_[2], keys_[4], keys_[5], keys_[6]}));
    QVERIFY(list()->isExpanded(window_->listModel()->index(0, 0)));
    QCOMPARE(status(), u"5 viestiä"_s);

    // A closed thread's row stands for the whole thread.
    QVERIFY(list()->selectKey(keys_[4]));
    QVERIFY(!list()->isExpanded(list()->currentIndex()));
    QCOMPARE(list()->selectedKeys(), (QList<qint64>{keys_[4], keys_[5]}));
    window_->actions().mnuEditMarkRead->trigger();
    QVERIFY(window_->openSession()->database().message(keys_[5])->read);
    window_->actions().mnuMsgDelete->trigger();
    QCOMPARE(window_->openSession()->database().message(keys_[5])->folder, store::folder::Deleted);
    QCOMPARE(list()->keysInShownOrder(), (QList<qint64>{keys_[1], keys_[2], keys_[6]}));
}

QTEST_MAIN(tst_MainWindowList)
#include "tst_MainWindowList.moc"
