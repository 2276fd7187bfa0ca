/*
 * Exercises the main window from first start to closing, over session files, packets and settings
 * written into the test environment's folders. init() makes no window: a test prepares its files
 * and settings, then calls makeWindow() and opens a session through startUp(), openPacket() or
 * BuildFolderTree(). Commands run through the window's own actions, and their effect is checked in
 * the widgets, the session database and the stored settings. Message boxes and questions go to
 * dialogs_, while the callbacks set in makeWindow() note their calls in calls_ and answer from
 * moveAnswers_ and propertiesAnswer_. Those answers must be in place before the command that asks.
 */
#include "MenuKeys.h"
#include "PacketFixtures.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "session/OpenSession.h"
#include "store/Database.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/WindowSettings.h"
#include "ui/main/FolderTree.h"
#include "ui/main/MainActions.h"
#include "ui/main/MessageListModel.h"
#include "ui/main/frmMain.h"
#include "ui/shared/IconTheme.h"
#include "ui/shared/WindowPlacement.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

using namespace rilo;
using namespace Qt::StringLiterals;
using session::NodeKind;

namespace {

// The fixture's messages are dated this same day, so the date column shows them as written today,
// whatever the real date is.
class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

// The message areas of the fixture session.
constexpr int kGeneral = 1;
// This area gets neither the Qwk nor the Selected flag in makeSession(), which keeps it out of the
// tree.
constexpr int kHidden = 2;
constexpr int kPrivateOnly = 3;

} // namespace

class tst_frmMain : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStartWritesSessionsFolderAndOpensSettings();
    void opensWaitingQwkAndOmenPacketsQwkFirst();
    void treeLeavesOutUnselectedAreas();
    void listsAndCommandsByNode_data();
    void listsAndCommandsByNode();
    void sortMenuAndColumnClickStoreTheOrder();
    void deleteThreeAndUndoTheCurrent();
    void moveToPrivateOnlyAreaAndBack();
    void togglingPrivateTwiceRestoresStatus();
    void closingMaximisedStoresOnlyTheState();
    void startUpRestoresTheToolbarArrangement();
    void damagedContactsBookIsKeptAndLeftOut();
    void engineTextGoesOnlyToTheDetails_data();
    void engineTextGoesOnlyToTheDetails();
    void treeShowsCountsNamesAndHidesEmptyAreas();
    void sortArrowAndReversingClick();
    void statusCountAndReplyNeedASelection();
    void menusHaveUniqueKeysAndTheToolbarThemeIcons();
    void importNotesWaitInTheStatusBar();
    void propertiesReadTheSessionAgainInAnotherCharset();
    void settingsCharsetReachesTheOpenSession();
    void openingChoosesTheFirstAreaWithUnread_data();
    void openingChoosesTheFirstAreaWithUnread();
    void treeFitsItsNamesUntilTheUserSetsAWidth();
    void qwkDeleteStaysInTheSession();

private:
    QString makeSession();
    // A QWK packet whose names a Latin-1 system wrote, in the download folder.
    QString latin1NamesPacket();
    std::unique_ptr<ui::frmMain> makeWindow();
    QTreeWidgetItem* node(const QString& key);
    void click(const QString& key);
    void selectRows(const QList<int>& rows);
    store::MessageRecord message(qint64 index);

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::AppFolders> folders_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
    store::QtProcessRunner runner_;
    FixedClock clock_;
    std::unique_ptr<ui::frmMain> window_;
    // The names of the callbacks the window has called, in order, so a test can check both that
    // something was asked and when.
    QStringList calls_;
    // Taken from the front, one for each question about a move target. An empty list answers
    // "CANCEL".
    QStringList moveAnswers_;
    // What the session properties answer: a packet to read again and its character set.
    std::optional<std::pair<QString, int>> propertiesAnswer_;
    // Database keys in the order makeSession() adds messages: 0 to 2 are received in the general
    // area, 3 in the private one, 4 waits in the outbox and 5 is sent.
    QList<qint64> keys_;
};

// The recorded calls, waiting answers and keys are emptied because one object runs all the test
// functions. makeSession() also takes its message numbers from the size of keys_, so leftovers
// would shift them.
void tst_frmMain::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    folders_ = std::make_unique<store::AppFolders>();
    QVERIFY(folders_->ensureExists());
    settings_ = std::make_unique<store::SettingsStore>(folders_->settingsFile());
    dialogs_ = test::ScriptedDialogs();
    calls_.clear();
    moveAnswers_.clear();
    propertiesAnswer_.reset();
    keys_.clear();
}

void tst_frmMain::cleanup() {
    // The window is built from the settings and folders and must be gone before them; the
    // environment, made first, goes last.
    window_.reset();
    settings_.reset();
    folders_.reset();
    env_.reset();
}

// Builds a window whose dialogs are replaced by callbacks that return at once, so a command that
// would wait for the user runs through within trigger().
std::unique_ptr<ui::frmMain> tst_frmMain::makeWindow() {
    ui::MainWindowServices services{*folders_, *settings_, dialogs_, runner_, clock_};
    services.showSettings = [this](QWidget*) { calls_.append(u"settings"_s); };
    services.showWelcome = [this](ui::frmMain&) { calls_.append(u"welcome"_s); };
    services.chooseMoveTarget = [this](QWidget*, const QString&, const QList<store::AreaRecord>&) {
        calls_.append(u"move"_s);
        return moveAnswers_.isEmpty() ? u"CANCEL"_s : moveAnswers_.takeFirst();
    };
    services.showProperties = [this](QWidget*, session::OpenSession&) {
        calls_.append(u"properties"_s);
        return propertiesAnswer_;
    };
    return std::make_unique<ui::frmMain>(services);
}

// Writes session.dks with three areas and six messages and returns its path. The connection closes
// on return, so a test may open the file again to change it before the window does.
QString tst_frmMain::makeSession() {
    using namespace store;
    const QString path = env_->path(u"session.dks"_s);
    SessionDatabase::create(path);
    SessionDatabase db(path);
    SessionRecord record;
    record.bbsName = u"Testi BBS"_s;
    record.bbsId = u"TESTI"_s;
    // The apostrophe is there on purpose: a query that put the name between single quotes without
    // escaping it would break, and the personal folder would not find "Aa".
    record.user = u"Matti O'Neill"_s;
    db.saveSession(record);
    db.addArea({0, u"Yleinen"_s, kGeneral, areastatus::Qwk | areastatus::Manageable});
    db.addArea({0, u"Piilotettu"_s, kHidden, areastatus::Writable});
    db.addArea({0, u"Yksityiset"_s, kPrivateOnly,
                areastatus::Writable | areastatus::PrivateAllowed | areastatus::Selected |
                    areastatus::Manageable});
    // Numbers follow from the keys collected so far, giving 1 to 6 across the areas. All six share
    // one date and sender, so sorting by those columns cannot tell them apart.
    auto add = [&](int folder, int area, const QString& subject, const QString& to) {
        MessageRecord m;
        m.folder = folder;
        m.area = area;
        m.status = msgstatus::Public;
        m.nbr = int(keys_.size()) + 1;
        m.subj = subject;
        m.from = u"Maija"_s;
        m.to = to;
        m.date = QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC);
        m.body = u"Hei"_s;
        keys_.append(db.addMessage(m));
    };
    add(folder::Incoming, kGeneral, u"Bee"_s, u"(kaikki)"_s);
    add(folder::Incoming, kGeneral, u"Aa"_s, u"Matti O'Neill"_s);
    add(folder::Incoming, kGeneral, u"Öö"_s, u"Alias Kaksi"_s);
    add(folder::Incoming, kPrivateOnly, u"Salainen"_s, u"Toinen"_s);
    add(folder::Outbox, kGeneral, u"Lähtevä"_s, u"(kaikki)"_s);
    add(folder::Sent, kGeneral, u"Lähetetty"_s, u"(kaikki)"_s);
    return path;
}

QTreeWidgetItem* tst_frmMain::node(const QString& key) {
    return ui::findNode(window_->folderTree(), key);
}

// Calls the window's handler directly. A missing node fails with its key in the output.
void tst_frmMain::click(const QString& key) {
    QTreeWidgetItem* item = node(key);
    QVERIFY2(item, qPrintable(key));
    window_->FolderClick(item);
}

void tst_frmMain::selectRows(const QList<int>& rows) {
    QItemSelectionModel* selection = window_->messageList()->selectionModel();
    // Starts from an empty selection, so rows left from an earlier step are not taken along by the
    // next command.
    selection->clearSelection();
    for (const int row : rows) {
        selection->select(window_->listModel()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The first row also becomes current, as some commands go by the current row. NoUpdate keeps
    // the selection just built; a selecting flag here could reduce it to one row.
    if (!rows.isEmpty())
        selection->setCurrentIndex(window_->listModel()->index(rows.first(), 0),
                                   QItemSelectionModel::NoUpdate);
}

store::MessageRecord tst_frmMain::message(qint64 index) {
    // A missing message gives an empty record, so the caller's comparison fails instead of an
    // empty optional being read.
    const auto m = window_->openSession()->database().message(index);
    return m ? *m : store::MessageRecord{};
}

void tst_frmMain::firstStartWritesSessionsFolderAndOpensSettings() {
    // No settings have been saved, so startUp() has neither a sessions folder nor a download
    // folder to go by.
    window_ = makeWindow();
    window_->startUp();
    QCOMPARE(settings_->get(store::settings::Sessions), folders_->firstStartSessionsFolder());
    QVERIFY(folders_->firstStartSessionsFolder().endsWith(u"/rilo/"_s));
    // The order counts: the settings come up before the welcome.
    QCOMPARE(calls_, (QStringList{u"settings"_s, u"welcome"_s}));
    QVERIFY(window_->contacts());
    // Without a session there is nothing for the message commands to work on, so their menu is
    // hidden and the tree is disabled, while the contacts book is open already.
    QVERIFY(!window_->actions().mnuMsg->menuAction()->isVisible());
    QVERIFY(!window_->folderTree()->isEnabled());
}

void tst_frmMain::opensWaitingQwkAndOmenPacketsQwkFirst() {
    const QString download = env_->path(u"download/"_s);
    QVERIFY(QDir().mkpath(download));
    settings_->save(store::settings::DownloadFolder, download);
    const QByteArray control =
        test::qwkControlDat("Qwk BBS", "QWKBBS", "MATTI", {{1, "Yleinen"}}, 1);
    QVERIFY(test::writeZip(download + u"QWKBBS.QWK"_s,
                           {{u"CONTROL.DAT"_s, control},
                            {u"MESSAGES.DAT"_s, test::qwkMessagesDat({test::QwkMessage{}})}}));
    QByteArray system(41, '\0');
    system[0] = 8;
    // The name replaces exactly eight bytes, matching the 8 set in front of it, so the block keeps
    // its 41 bytes.
    system.replace(1, 8, "Omen BBS");
    // The length 11 is given because the text contains a zero byte, at which the constructor would
    // otherwise stop: four bytes and the seven letters of "Yleinen". The entry is then filled with
    // zeros to 20 bytes.
    system += QByteArray("\x07\x4F\x00\x07"
                         "Yleinen",
                         11)
                  .leftJustified(20, '\0');
    const QByteArray messages = "#12  7: Yleinen  05-Mar-99  14:07  (0/0)  \r\nMatti => Kaikki\r\n"
                                "Aihe: Testi\x02Hei\r\n\x03";
    QVERIFY(test::writeZip(download + u"OMEN12.ZIP"_s,
                           {{u"SYSTEM12.BBS"_s, system}, {u"NEWMSG12.TXT"_s, messages}}));

    window_ = makeWindow();
    window_->startUp();
    // Packets were waiting, so the window went straight to opening them and did not show the
    // welcome.
    QVERIFY(!calls_.contains(u"welcome"_s));
    QVERIFY(window_->openSession());
    // The OMEN packet was opened last, so its session is the one shown.
    QCOMPARE(window_->openSession()->record().bbsName, u"Omen BBS"_s);
    // The list of systems grows in the order the packets were opened, which shows the QWK packet
    // came first although the other one ends up on screen.
    QCOMPARE(settings_->readList(store::settings::BbsList),
             (QStringList{u"Qwk BBS"_s, u"Omen BBS"_s}));
    QCOMPARE(window_->windowTitle(), u"Omen BBS - rilo"_s);
}

void tst_frmMain::treeLeavesOutUnselectedAreas() {
    window_ = makeWindow();
    // Opens the session and builds the tree. A false result means the session could not be shown.
    QVERIFY(window_->BuildFolderTree(makeSession()));
    QTreeWidgetItem* inbox = node(u"inbox"_s);
    QVERIFY(inbox);
    // Two of the three areas: the general one is in by its Qwk flag, the private one by Selected.
    QCOMPARE(inbox->childCount(), 2);
    QCOMPARE(ui::nodeKey(inbox->child(0)), u"area"_s);
    QCOMPARE(inbox->child(0)->text(0), u"Yleinen"_s);
    // The hidden second area has no node but still took "area1".
    QCOMPARE(ui::nodeKey(inbox->child(1)), u"area2"_s);
    QCOMPARE(inbox->child(1)->text(0), u"Yksityiset"_s);
    QCOMPARE(node(u"BBS"_s)->text(0), u"Testi BBS"_s);
    QStringList folders;
    for (int i = 0; i < node(u"BBS"_s)->childCount(); ++i)
        folders.append(node(u"BBS"_s)->child(i)->text(0));
    QCOMPARE(folders, (QStringList{u"Saapuneet"_s, u"Henkilökohtaiset"_s, u"Lähtevät"_s,
                                   u"Lähetetyt"_s, u"Poistetut"_s}));
    QVERIFY(window_->actions().mnuFileSave->isEnabled());
}

// The names in the last column must stand in the order of the command list in
// listsAndCommandsByNode(), because the two lists are compared element by element.
void tst_frmMain::listsAndCommandsByNode_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("root") << u"BBS"_s << QStringList{} << QStringList{};
    QTest::newRow("inbox") << u"inbox"_s << QStringList{} << QStringList{};
    QTest::newRow("outbox") << u"outbox"_s << QStringList{u"Lähtevä"_s}
                            << QStringList{u"mnuEditSelectAll"_s, u"mnuMsgNew"_s,
                                           u"mnuMsgDelete"_s};
    QTest::newRow("sent") << u"sent"_s << QStringList{u"Lähetetty"_s}
                          << QStringList{u"mnuEditSelectAll"_s, u"mnuMsgDelete"_s};
    QTest::newRow("trashcan") << u"trashcan"_s << QStringList{} << QStringList{};
    // "Aa" is addressed to the user's own name and "Öö" to the second alias. "Salainen" goes to
    // someone else and must stay out.
    QTest::newRow("personal with alias and apostrophe")
        << u"personal"_s << QStringList{u"Aa"_s, u"Öö"_s}
        << QStringList{u"mnuEditMarkRead"_s, u"mnuEditMarkUnread"_s, u"mnuEditSelectAll"_s};
    QTest::newRow("area") << u"area"_s << QStringList{u"Bee"_s, u"Aa"_s, u"Öö"_s}
                          << QStringList{u"mnuEditMarkRead"_s,  u"mnuEditMarkUnread"_s,
                                         u"mnuEditSelectAll"_s, u"mnuMsgNew"_s,
                                         u"mnuMsgReplyToAll"_s, u"mnuMsgReply"_s,
                                         u"mnuMsgForward"_s,    u"mnuMsgDelete"_s,
                                         u"mnuMsgMove"_s,       u"mnuMsgPrivate"_s};
}

void tst_frmMain::listsAndCommandsByNode() {
    QFETCH(QString, key);
    QFETCH(QStringList, subjects);
    QFETCH(QStringList, enabled);
    // The aliases are one setting with a line for each name. The one that matters stands in the
    // middle, so it is found when the lines are split cleanly on both sides.
    settings_->save(store::settings::Aliases, u"Alias Yksi\r\nAlias Kaksi\r\nAlias Kolme"_s);
    window_ = makeWindow();
    // Attached before the session is opened, so the model's signals and indexes are checked by Qt
    // while it fills; a broken rule is reported as a test failure.
    QAbstractItemModelTester tester(window_->listModel());
    QVERIFY(window_->BuildFolderTree(makeSession()));
    click(key);
    QStringList listed;
    for (int row = 0; row < window_->listModel()->rowCount(); ++row)
        listed.append(window_->listModel()->row(row).subj);
    QCOMPARE(listed, subjects);
    const ui::MainActions& a = window_->actions();
    // Commands outside this list are not looked at, so a new message command has to be added here
    // and in the data rows.
    const QList<QAction*> commands{a.mnuEditUndo,      a.mnuEditMarkRead, a.mnuEditMarkUnread,
                                   a.mnuEditSelectAll, a.mnuMsgNew,       a.mnuMsgReplyToAll,
                                   a.mnuMsgReply,      a.mnuMsgForward,   a.mnuMsgDelete,
                                   a.mnuMsgMove,       a.mnuMsgPrivate};
    QStringList on;
    for (QAction* action : commands) {
        if (action->isEnabled())
            on.append(action->objectName());
    }
    QCOMPARE(on, enabled);
    auto* status = window_->findChild<QLabel*>(u"StatusBar"_s);
    // One message takes the singular; other counts, 0 included, take the plural form: "0 viestiä".
    QCOMPARE(status->text(),
             subjects.size() == 1 ? u"1 viesti"_s : u"%1 viestiä"_s.arg(subjects.size()));
    if (key == u"outbox") {
        QCOMPARE(window_->listModel()->icon(0), ui::MessageListModel::Icon::Outgoing);
        // Written today by the window's clock: only the time shows.
        QCOMPARE(window_->listModel()
                     ->data(window_->listModel()->index(0, 3), Qt::DisplayRole)
                     .toString(),
                 u"10:00"_s);
    }
}

void tst_frmMain::sortMenuAndColumnClickStoreTheOrder() {
    window_ = makeWindow();
    QVERIFY(window_->BuildFolderTree(makeSession()));
    click(u"area"_s);
    // Sorting by subject also stores the date as second key, and reversing the direction turns
    // both keys around.
    window_->actions().mnuSortBy[0]->trigger();
    QCOMPARE(settings_->get(store::settings::MessagesSortedBy), u"Subj ASC, Date ASC"_s);
    QCOMPARE(window_->listModel()->row(0).subj, u"Aa"_s);
    // "Öö" comes after "Aa" and "Bee", so the order follows Finnish letters.
    QCOMPARE(window_->listModel()->row(2).subj, u"Öö"_s);
    window_->actions().mnuSortAscending->trigger();
    QCOMPARE(settings_->get(store::settings::MessagesSortedBy), u"Subj DESC, Date DESC"_s);
    QCOMPARE(window_->listModel()->row(0).subj, u"Öö"_s);
    window_->actions().mnuSortAscending->trigger();
    QCOMPARE(settings_->get(store::settings::MessagesSortedBy), u"Subj ASC, Date ASC"_s);
    // The header's signal is sent by hand, which needs no visible window. Column 1 is the sender,
    // and the ascending direction chosen before is kept.
    emit window_->messageList()->header()->sectionClicked(1);
    QCOMPARE(settings_->get(store::settings::MessagesSortedBy), u"From ASC, Date ASC"_s);
    QVERIFY(window_->actions().mnuSortBy[1]->isChecked());
}

void tst_frmMain::deleteThreeAndUndoTheCurrent() {
    using namespace store;
    window_ = makeWindow();
    QVERIFY(window_->BuildFolderTree(makeSession()));
    click(u"area"_s);
    // Three rows at once: the command must collect its messages before the list shrinks under it.
    selectRows({0, 1, 2});
    window_->actions().mnuMsgDelete->trigger();
    QCOMPARE(window_->listModel()->rowCount(), 0);
    // The list is empty by now, so the records are fetched by key; keys_ 0 to 2 are the general
    // area's received messages.
    for (int i = 0; i < 3; ++i) {
        const MessageRecord m = message(keys_[i]);
        QCOMPARE(m.folder, folder::Deleted);
        QCOMPARE(m.data, msgdata::Deleted);
        // The pending flag is added next to the Public bit, and undo has to take it away again, as
        // the last check shows.
        QVERIFY(m.status & msgstatus::DeletePending);
    }
    QVERIFY(window_->actions().mnuFileSave->isEnabled());
    click(u"trashcan"_s);
    QCOMPARE(window_->listModel()->rowCount(), 3);
    QVERIFY(window_->actions().mnuEditUndo->isEnabled());
    QCOMPARE(window_->actions().mnuEditUndo->text(), u"&Kumoa Poista"_s);
    // Read before the undo, after which this row is no longer in the trash can.
    const qint64 current = window_->listModel()->key(1);
    // One of three rows is selected, so a count of 2 afterwards shows that undo brought back that
    // message and left the others.
    selectRows({1});
    window_->actions().mnuEditUndo->trigger();
    QCOMPARE(window_->listModel()->rowCount(), 2);
    const MessageRecord restored = message(current);
    QCOMPARE(restored.folder, folder::Incoming);
    QCOMPARE(restored.data, msgdata::NoChange);
    QCOMPARE(restored.status, msgstatus::Public);
}

void tst_frmMain::moveToPrivateOnlyAreaAndBack() {
    using namespace store;
    window_ = makeWindow();
    QVERIFY(window_->BuildFolderTree(makeSession()));
    click(u"area"_s);
    // The message leaves this list when it is moved, so it is followed by its key from here on.
    const qint64 moved = window_->listModel()->key(0);
    selectRows({0});
    // The answer carries the area's number, so kPrivateOnly gives "area3". The tree's keys count
    // positions instead, and the same area is "area2" there; the two must not be mixed up.
    moveAnswers_ = {u"area%1"_s.arg(kPrivateOnly)};
    window_->actions().mnuMsgMove->trigger();
    MessageRecord m = message(moved);
    QCOMPARE(m.area, kPrivateOnly);
    // While a message is away from its area, the data field holds the number of the area it came
    // from, here 1. That is how moving it back can be recognised.
    QCOMPARE(m.data, kGeneral);
    // The target takes private mail and the message was public, so the move also notes the change
    // of privacy. The Public bit itself stays.
    QCOMPARE(m.status, msgstatus::Public | msgstatus::MovePrivateChanged);
    QVERIFY(window_->actions().mnuFileSave->isEnabled());

    click(u"area2"_s);
    // The row is looked up by key, since the message's place in the new area depends on the sort
    // order.
    selectRows({window_->listModel()->rowOf(moved)});
    moveAnswers_ = {u"area%1"_s.arg(kGeneral)};
    window_->actions().mnuMsgMove->trigger();
    // Back in its first area the message counts as unmoved: the origin is cleared and the privacy
    // flag is gone, leaving the record as it started.
    m = message(moved);
    QCOMPARE(m.area, kGeneral);
    QCOMPARE(m.data, msgdata::NoChange);
    QCOMPARE(m.status, msgstatus::Public);
    // The root answer moves nothing.
    selectRows({0});
    moveAnswers_ = {u"BBS"_s};
    window_->actions().mnuMsgMove->trigger();
    // Three questions for three moves; the last one was asked too, but its answer named no area.
    QCOMPARE(calls_.count(u"move"_s), 3);
}

void tst_frmMain::togglingPrivateTwiceRestoresStatus() {
    using namespace store;
    window_ = makeWindow();
    QVERIFY(window_->BuildFolderTree(makeSession()));
    click(u"area"_s);
    // The message stays in its area here, but the status is still read from the database by key,
    // not from the list.
    const qint64 key = window_->listModel()->key(0);
    selectRows({0});
    window_->actions().mnuMsgPrivate->trigger();
    // Public stays set and a second flag records the wish to change it. The second trigger takes
    // that flag away, so two toggles leave no trace.
    QCOMPARE(message(key).status, msgstatus::Public | msgstatus::PrivateChanged);
    window_->actions().mnuMsgPrivate->trigger();
    QCOMPARE(message(key).status, msgstatus::Public);
}

void tst_frmMain::closingMaximisedStoresOnlyTheState() {
    namespace settings = store::settings;
    using settings::Placement;
    using settings::Window;
    // A normal position is stored first, so there is something that a maximised window's own
    // position could wrongly overwrite.
    settings_->save(settings::placement(Window::Main, Placement::Left), 1440);
    settings_->save(settings::placement(Window::Main, Placement::WindowState), 0);
    window_ = makeWindow();
    // These two are saved after the window is made but before startUp(), which is the step that
    // looks for packets and decides about the welcome.
    settings_->save(settings::DownloadFolder, env_->path(u"download/"_s));
    settings_->save(settings::ShowWelcomeOnStartUp, 0);
    window_->startUp();
    window_->showMaximized();
    window_->close();
    // The maximised state is stored as 2, while Left keeps its 1440 and so remains the place to
    // return to from the maximised state.
    QCOMPARE(settings_->get(settings::placement(Window::Main, Placement::WindowState)), u"2"_s);
    QCOMPARE(settings_->get(settings::placement(Window::Main, Placement::Left)), u"1440"_s);
    // Either nothing was stored for the width or it is 6500; a third value would come from the
    // maximised window.
    QVERIFY(settings_->get(settings::placement(Window::Main, Placement::Width)).isEmpty() ||
            settings_->get(settings::placement(Window::Main, Placement::Width)) == u"6500"_s);
}

void tst_frmMain::startUpRestoresTheToolbarArrangement() {
    // Entries are split by semicolons and a bar stands for a separator, so this text means three
    // items: save, separator, open.
    settings_->save(store::settings::section::CustomSettings, store::settings::MainToolbar,
                    u"save;|;open"_s);
    settings_->save(store::settings::DownloadFolder, env_->path(u"download/"_s));
    settings_->save(store::settings::ShowWelcomeOnStartUp, 0);
    window_ = makeWindow();
    window_->startUp();
    // The first toolbar found in the window is the one arranged by the setting.
    const QList<QAction*> shown = window_->findChild<QToolBar*>()->actions();
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.at(0), window_->actions().mnuFileSave);
    QVERIFY(shown.at(1)->isSeparator());
}

void tst_frmMain::damagedContactsBookIsKeptAndLeftOut() {
    // 14 characters repeated 200 times give 2800 bytes of plain text, so the file is there and not
    // empty, but is no SQLite database.
    const QByteArray garbage = QByteArray("ei tietokanta ").repeated(200);
    QVERIFY(test::writeFile(folders_->contactsFile(), garbage));
    window_ = makeWindow();
    settings_->save(store::settings::DownloadFolder, env_->path(u"download/"_s));
    settings_->save(store::settings::ShowWelcomeOnStartUp, 0);
    window_->startUp();
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(dialogs_.messages.first().text.contains(folders_->contactsFile()));
    // The window goes on without a contacts book. Code that uses contacts() has to cope with this
    // empty result, and the command that opens the book is disabled.
    QVERIFY(!window_->contacts());
    QVERIFY(window_->BuildFolderTree(makeSession()));
    QVERIFY(!window_->actions().mnuToolsContacts->isEnabled());
    window_->close();
    // The file must be the same byte for byte after closing: the damaged book is neither replaced
    // by a new one nor written to.
    QCOMPARE(test::readFile(folders_->contactsFile()), garbage);
    QCOMPARE(dialogs_.messages.size(), 1);
}

// Each row pairs the reason in the program's own words with SQLite's English text for the same
// failure. The contacts book and a session file take different paths to the message, so damage is
// tried on both.
void tst_frmMain::engineTextGoesOnlyToTheDetails_data() {
    QTest::addColumn<bool>("contactsBook");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("engineText");
    QTest::newRow("damaged session")
        << false << false << u"tiedosto on vahingoittunut"_s << u"file is not a database"_s;
    QTest::newRow("session locked by another program")
        << false << true << u"tiedosto on toisen ohjelman käytössä"_s << u"database is locked"_s;
    QTest::newRow("damaged contacts book")
        << true << false << u"tiedosto on vahingoittunut"_s << u"file is not a database"_s;
}

void tst_frmMain::engineTextGoesOnlyToTheDetails() {
    QFETCH(bool, contactsBook);
    QFETCH(bool, locked);
    QFETCH(QString, reason);
    QFETCH(QString, engineText);
    const QString path = contactsBook ? folders_->contactsFile() : env_->path(u"session.dks"_s);
    // Held outside the if, so the lock lasts until the test ends; a connection made inside the
    // block would let go before the window tries the file.
    std::optional<store::Database> holder;
    if (locked) {
        // Writes to the same session.dks that path names, so the file being locked is a sound
        // session and the lock is the one thing in the way.
        makeSession();
        holder.emplace(path, store::Database::Mode::OpenExisting);
        holder->exec("BEGIN EXCLUSIVE");
    } else {
        QVERIFY(test::writeFile(path, QByteArray("ei tietokanta ").repeated(200)));
    }
    window_ = makeWindow();
    settings_->save(store::settings::DownloadFolder, env_->path(u"download/"_s));
    settings_->save(store::settings::ShowWelcomeOnStartUp, 0);
    window_->startUp();
    // A damaged contacts book is reported during startUp() already; a session is reported when it
    // is opened here. Both ways must end in a single message.
    if (!contactsBook)
        QVERIFY(!window_->BuildFolderTree(path));
    QCOMPARE(dialogs_.messages.size(), 1);
    const test::ScriptedDialogs::Shown& shown = dialogs_.messages.first();
    QVERIFY2(shown.text.contains(path), qPrintable(shown.text));
    QVERIFY2(shown.text.contains(reason), qPrintable(shown.text));
    // The user's text names the file and the reason, and the engine's wording is kept for the
    // details, where it must be present.
    QVERIFY2(!shown.text.contains(engineText), qPrintable(shown.text));
    QVERIFY2(shown.details.contains(engineText), qPrintable(shown.details));
}

void tst_frmMain::treeShowsCountsNamesAndHidesEmptyAreas() {
    using namespace store;
    const QString path = makeSession();
    {
        // The block closes this connection before the window opens the file.
        SessionDatabase db(path);
        // One area without a name and one that repeats the name "Yleinen". They come fourth and
        // fifth, so their keys are "area3" and "area4" although their numbers are 7 and 8.
        db.addArea({0, QString(), 7, areastatus::Qwk});
        db.addArea({0, u"Yleinen"_s, 8, areastatus::Qwk});
    }
    window_ = makeWindow();
    QVERIFY(window_->BuildFolderTree(path));
    // The label shows unread and total: three messages in the general area and one in the private
    // one make 4/4.
    QCOMPARE(ui::nodeLabel(node(u"inbox"_s)), u"Saapuneet (4/4)"_s);
    // No aliases are stored in this test, so "Aa" alone counts as personal; with the alias used in
    // listsAndCommandsByNode() there would be two.
    QCOMPARE(ui::nodeLabel(node(u"personal"_s)), u"Henkilökohtaiset (1/1)"_s);
    QCOMPARE(ui::nodeLabel(node(u"area"_s)), u"Yleinen (1) (3/3)"_s);
    QVERIFY(node(u"area"_s)->font(0).bold());
    // An area without a name is shown by its number, and with no unread mail it is not bold.
    QCOMPARE(ui::nodeLabel(node(u"area3"_s)), u"Alue 7 (0/0)"_s);
    QVERIFY(!node(u"area3"_s)->font(0).bold());
    // Two areas of one name tell their numbers apart.
    QCOMPARE(ui::nodeLabel(node(u"area4"_s)), u"Yleinen (8) (0/0)"_s);
    // The two areas sharing a name get their number as a tool tip as well, while a unique name has
    // none.
    QCOMPARE(node(u"area"_s)->toolTip(0), u"Alue 1"_s);
    QCOMPARE(node(u"area4"_s)->toolTip(0), u"Alue 8"_s);
    QVERIFY(node(u"area2"_s)->toolTip(0).isEmpty());
    click(u"area4"_s);
    QCOMPARE(window_->listModel()->rowCount(), 0);
    click(u"area3"_s);
    QCOMPARE(window_->listModel()->rowCount(), 0);
    QVERIFY(window_->actions().mnuMsgNew->isEnabled());

    // Counts follow marks and deletes without rebuilding the tree.
    click(u"area2"_s);
    // The item's address is kept to compare after the command. The same address means that the
    // label was changed in place; a rebuilt tree would have new items and would lose the user's
    // place in it.
    QTreeWidgetItem* privateOnly = node(u"area2"_s);
    selectRows({0});
    window_->actions().mnuEditMarkRead->trigger();
    QCOMPARE(node(u"area2"_s), privateOnly);
    QCOMPARE(ui::nodeLabel(privateOnly), u"Yksityiset (0/1)"_s);
    QVERIFY(!privateOnly->font(0).bold());
    // One message marked read lowers the unread count of its area and of the inbox above it, and
    // leaves the total of 4.
    QCOMPARE(ui::nodeLabel(node(u"inbox"_s)), u"Saapuneet (3/4)"_s);
    click(u"area"_s);
    selectRows({0});
    window_->actions().mnuMsgDelete->trigger();
    // Deleting takes an unread message out of both counts, from 3/3 to 2/2.
    QCOMPARE(ui::nodeLabel(node(u"area"_s)), u"Yleinen (1) (2/2)"_s);

    QVERIFY(!window_->actions().mnuViewHideEmpty->isChecked());
    window_->actions().mnuViewHideEmpty->trigger();
    // The choice is stored and applied at once. Empty means without messages, not without unread
    // ones: "area2" stands at 0/1 and stays in view.
    QCOMPARE(settings_->get(settings::HideEmptyAreas), u"1"_s);
    QVERIFY(node(u"area3"_s)->isHidden());
    QVERIFY(node(u"area4"_s)->isHidden());
    QVERIFY(!node(u"area"_s)->isHidden());
    QVERIFY(!node(u"area2"_s)->isHidden());
    window_->actions().mnuViewHideEmpty->trigger();
    QVERIFY(!node(u"area3"_s)->isHidden());
}

void tst_frmMain::sortArrowAndReversingClick() {
    window_ = makeWindow();
    QVERIFY(window_->BuildFolderTree(makeSession()));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    click(u"area"_s);
    QHeaderView* header = window_->messageList()->header();
    // Presses the middle of the column's header with the mouse, so that Qt's own handling of the
    // click takes part. This needs a window on screen, as sections have no real place before that.
    const auto clickColumn = [header](int column) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    clickColumn(0);
    QCOMPARE(settings_->get(store::settings::MessagesSortedBy), u"Subj ASC, Date ASC"_s);
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(window_->listModel()->row(0).subj, u"Aa"_s);
    // The same column again turns the order around.
    clickColumn(0);
    // Unlike the first click, this one finds its column already sorted, and that is what reverses
    // the order instead of setting it anew.
    QCOMPARE(settings_->get(store::settings::MessagesSortedBy), u"Subj DESC, Date DESC"_s);
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // The menu's ascending mark must follow a click on the header, as both show the same stored
    // order.
    QVERIFY(!window_->actions().mnuSortAscending->isChecked());
    QCOMPARE(window_->listModel()->row(0).subj, u"Öö"_s);
    // Another column keeps the direction.
    clickColumn(1);
    QCOMPARE(settings_->get(store::settings::MessagesSortedBy), u"From DESC, Date DESC"_s);
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Number order has no column, so no arrow.
    window_->actions().mnuSortBy[4]->trigger();
    // Qt draws no arrow for a section that does not exist, so an index below 0 and one past the
    // last column are both accepted.
    QVERIFY(header->sortIndicatorSection() < 0 ||
            header->sortIndicatorSection() >= ui::MessageListModel::ColumnCount);
}

void tst_frmMain::statusCountAndReplyNeedASelection() {
    window_ = makeWindow();
    QVERIFY(window_->BuildFolderTree(makeSession()));
    click(u"area2"_s);
    QCOMPARE(window_->findChild<QLabel*>(u"StatusBar"_s)->text(), u"1 viesti"_s);
    // No row has been selected by the test yet, so opening an area must itself select one for the
    // reply command to have its message.
    QVERIFY(window_->actions().mnuMsgReply->isEnabled());
    // Clearing the selection leaves the current row as it was, so the command has to go by the
    // selection and not by the current row.
    window_->messageList()->selectionModel()->clearSelection();
    QVERIFY(!window_->actions().mnuMsgReply->isEnabled());
    QVERIFY(!window_->actions().mnuMsgForward->isEnabled());
    selectRows({0});
    QVERIFY(window_->actions().mnuMsgReplyToAll->isEnabled());
    click(u"area"_s);
    QCOMPARE(window_->findChild<QLabel*>(u"StatusBar"_s)->text(), u"3 viestiä"_s);
    // Another session without unread mail starts with nothing listed and nothing to answer.
    {
        // A second connection changes the file while the window still has it open; the change is
        // seen when BuildFolderTree() opens the session again.
        store::SessionDatabase db(env_->path(u"session.dks"_s));
        db.database().exec(R"(UPDATE "Messages" SET "Read" = 1)");
    }
    QVERIFY(window_->BuildFolderTree(env_->path(u"session.dks"_s)));
    QVERIFY(!window_->actions().mnuMsgReply->isEnabled());
    QVERIFY(!window_->actions().mnuMsgForward->isEnabled());
}

void tst_frmMain::menusHaveUniqueKeysAndTheToolbarThemeIcons() {
    window_ = makeWindow();
    QVERIFY(window_->BuildFolderTree(makeSession()));
    // Two menu entries sharing an access key would leave one of them out of reach by a single
    // press. The clashes are printed if there are some.
    const QStringList clashes = test::accessKeyClashes(*window_);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
    const ui::MainActions& a = window_->actions();
    QCOMPARE(a.mnuFile->title(), u"&Tiedosto"_s);
    QCOMPARE(a.mnuTools->title(), u"T&yökalut"_s);
    QCOMPARE(a.mnuFileSave->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));

    // With the desktop's theme missing, the icons come from the fallback theme by the names that
    // say what the buttons do.
    ui::installIconFallback();
    QCOMPARE(ui::appIconName(ui::AppIcon::MarkUnread), u"mail-mark-unread"_s);
    // Which icons exist depends on the machine, so the icon itself is checked if the theme has it;
    // the name the program asks for is checked in either case.
    if (QIcon::hasThemeIcon(u"mail-mark-unread"_s))
        QCOMPARE(ui::appIcon(ui::AppIcon::MarkUnread).name(), u"mail-mark-unread"_s);

    // Text under the toolbar's icons is a choice of the View menu, kept in the settings.
    auto* toolbar = window_->findChild<QToolBar*>(u"Toolbar"_s);
    QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    a.mnuViewToolbarText->trigger();
    QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Stored as soon as the command runs; the window has not been closed.
    QCOMPARE(settings_->get(store::settings::ToolbarText), u"1"_s);
}

void tst_frmMain::importNotesWaitInTheStatusBar() {
    const QString download = env_->path(u"download/"_s);
    QVERIFY(QDir().mkpath(download));
    // A message with status V is taken as a vote and left out of the import, which gives the one
    // note this test looks for.
    test::QwkMessage vote;
    vote.status = 'V';
    vote.number = "2";
    const QByteArray control =
        test::qwkControlDat("Qwk BBS", "QWKBBS", "MATTI", {{1, "Yleinen"}}, 2);
    QVERIFY(
        test::writeZip(download + u"QWKBBS.QWK"_s,
                       {{u"CONTROL.DAT"_s, control},
                        {u"MESSAGES.DAT"_s, test::qwkMessagesDat({test::QwkMessage{}, vote})}}));
    window_ = makeWindow();
    window_->show();
    QVERIFY(window_->openPacket(download + u"QWKBBS.QWK"_s));
    // Nothing here needs the user: no box comes in the way.
    QVERIFY(dialogs_.messages.isEmpty());
    // The button is found by name and kept, since its visibility is checked again after another
    // session has been opened.
    auto* notes = window_->findChild<QPushButton*>(u"cmdImportNotes"_s);
    QVERIFY(notes && notes->isVisible());
    QCOMPARE(notes->text(), u"Tuonnin huomautukset (1)"_s);
    QVERIFY(window_->statusBar()->currentMessage().contains(u"äänestys"_s));

    // click() returns with the list on screen, so the list is not run as a dialog that blocks
    // until it is closed.
    notes->click();
    auto* list = window_->findChild<QDialog*>(u"frmImportNotes"_s);
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->windowTitle(), u"Tuonnin huomautukset"_s);
    auto* lines = list->findChild<QListWidget*>(u"lstNotes"_s);
    // One line, in step with the 1 in the button's text.
    QCOMPARE(lines->count(), 1);
    QVERIFY(lines->item(0)->text().contains(u"jätettiin pois 1 äänestys"_s));
    list->close();

    // The notes belong to that import: another session opened leaves them behind.
    const QString other = env_->path(u"toinen.dks"_s);
    // A copy gives a second sound session under another path that was opened without an import, so
    // notes still showing would be left over from the first.
    QVERIFY(QFile::copy(window_->openSession()->path(), other));
    QVERIFY(window_->BuildFolderTree(other));
    QVERIFY(!notes->isVisible());
}

// Packs three stored files into a packet and returns its path, or an empty string if the zip
// cannot be written. In Latin-1 "ä" is byte E4 and "ö" is F6; code page 437 reads those bytes as
// "Σ" and "÷", so "ääkköset" appears as "ΣΣkk÷set" until the right set is chosen.
QString tst_frmMain::latin1NamesPacket() {
    const QString packet = env_->path(u"download/KAAMOS.QWK"_s);
    QDir().mkpath(env_->path(u"download"_s));
    QList<QPair<QString, QByteArray>> entries;
    for (const QString& name : {u"CONTROL.DAT"_s, u"MESSAGES.DAT"_s, u"HELLO"_s})
        entries.append({name, test::readFile(test::testDataPath(u"qwk/Latin1Names/"_s + name))});
    return test::writeZip(packet, entries) ? packet : QString();
}

void tst_frmMain::propertiesReadTheSessionAgainInAnotherCharset() {
    const QString packet = latin1NamesPacket();
    window_ = makeWindow();
    window_->show();
    QVERIFY(window_->openPacket(packet));
    const QString sessionPath = window_->openSession()->path();
    // Searches the whole tree below the top level too, and wants the full name, so the two
    // readings of one area name cannot be taken for each other.
    const auto areaShown = [this](const QString& name) {
        return !window_->folderTree()
                    ->findItems(name, Qt::MatchExactly | Qt::MatchRecursive)
                    .isEmpty();
    };
    // Read as code page 437, as every new system is.
    QVERIFY(areaShown(u"Tekniikka ja \u03a3\u03a3kk\u00f7set"_s));

    // The user chose Latin-1 in the properties and to read the session again.
    propertiesAnswer_ = std::make_pair(packet, store::charset::Latin1);
    window_->actions().mnuFileProperties->trigger();
    QCOMPARE(calls_.count(u"properties"_s), 1);
    QVERIFY(dialogs_.messages.isEmpty());
    QVERIFY(window_->openSession());
    // Reading again replaces the session under the same path, and the chosen set is kept in its
    // record.
    QCOMPARE(window_->openSession()->path(), sessionPath);
    QCOMPARE(window_->openSession()->record().charset, store::charset::Latin1);
    QVERIFY(areaShown(u"Tekniikka ja \u00e4\u00e4kk\u00f6set"_s));
}

void tst_frmMain::settingsCharsetReachesTheOpenSession() {
    const QString packet = latin1NamesPacket();
    window_ = makeWindow();
    window_->show();
    QVERIFY(window_->openPacket(packet));
    // The character set is stored for each system under its name, so the name has to come from the
    // open session.
    const QString bbsName = window_->openSession()->record().bbsName;
    const store::Setting charset =
        store::settings::bbsSetting(bbsName, store::settings::bbs::Charset);

    // Stored settings that leave the system's set as it was ask nothing.
    window_->followSystemCharset();
    QVERIFY(dialogs_.questions.isEmpty());

    // Latin-1 chosen on the settings page: the open session's replies go out in it at once,
    // and the user is asked about reading the session again; declined, it stays as read.
    settings_->save(charset, store::charset::Latin1);
    window_->followSystemCharset();
    QCOMPARE(window_->openSession()->record().charset, store::charset::Latin1);
    QCOMPARE(dialogs_.questions.size(), 1);
    QVERIFY(dialogs_.questions[0].text.contains(u"(ISO Latin-1)"_s));
    // The record has the new set already, but the area names keep the old reading until the
    // messages are read again.
    QVERIFY(window_->folderTree()
                ->findItems(u"Tekniikka ja \u03a3\u03a3kk\u00f7set"_s,
                            Qt::MatchExactly | Qt::MatchRecursive)
                .size() == 1);

    // UTF-8, then back to Latin-1 with a yes: the session is read again after the call.
    settings_->save(charset, store::charset::Utf8);
    window_->followSystemCharset();
    settings_->save(charset, store::charset::Latin1);
    dialogs_.answers = {store::Dialogs::Answer::Yes};
    window_->followSystemCharset();
    QCOMPARE(dialogs_.questions.size(), 3);
    // The reading starts after followSystemCharset() has returned, so the test has to wait and let
    // events run.
    QTRY_VERIFY(!window_->folderTree()
                     ->findItems(u"Tekniikka ja \u00e4\u00e4kk\u00f6set"_s,
                                 Qt::MatchExactly | Qt::MatchRecursive)
                     .isEmpty());
    QCOMPARE(window_->openSession()->record().charset, store::charset::Latin1);
}

// The columns give the areas marked read beforehand, the node expected to be current and its
// number of rows.
void tst_frmMain::openingChoosesTheFirstAreaWithUnread_data() {
    QTest::addColumn<QList<int>>("readAreas");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("rows");
    QTest::newRow("first area unread") << QList<int>{} << u"area"_s << 3;
    // With the general area read, the choice falls on the private one, which lists its single
    // message.
    QTest::newRow("first area read") << QList<int>{kGeneral} << u"area2"_s << 1;
    // Nothing unread: the inbox, as before, with nothing listed.
    QTest::newRow("all read") << QList<int>{kGeneral, kPrivateOnly} << u"inbox"_s << 0;
}

void tst_frmMain::openingChoosesTheFirstAreaWithUnread() {
    QFETCH(QList<int>, readAreas);
    QFETCH(QString, chosen);
    QFETCH(int, rows);
    const QString path = makeSession();
    {
        store::SessionDatabase db(path);
        // Marks whole areas read in the file itself, before there is a window. An empty list
        // changes nothing.
        for (const int area : readAreas) {
            db.database()
                .prepare(uR"(UPDATE "Messages" SET "Read" = 1 WHERE "Area" = %1)"_s.arg(area))
                .run();
        }
    }
    window_ = makeWindow();
    QVERIFY(window_->BuildFolderTree(path));
    QCOMPARE(ui::nodeKey(window_->folderTree()->currentItem()), chosen);
    QCOMPARE(window_->listModel()->rowCount(), rows);
}

void tst_frmMain::treeFitsItsNamesUntilTheUserSetsAWidth() {
    using namespace store;
    const QString path = makeSession();
    {
        SessionDatabase db(path);
        // A long name decides how wide the tree wants to be. The area is empty, so its label ends
        // in "(0/0)", which the measured text below includes.
        db.addArea(
            {0, u"Keskustelua kotimaisesta kirjallisuudesta ja runoudesta"_s, 9, areastatus::Qwk});
    }
    window_ = makeWindow();
    // Wide enough that a third of the window holds the longest name, so the limit does not come
    // into play yet.
    window_->resize(2400, 700);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(window_->BuildFolderTree(path));
    QTreeWidget* tree = window_->folderTree();
    // The fitting width covers more than the text, as indentation and icon need room as well;
    // therefore it is compared as greater, not equal.
    const int fitting = ui::fittingTreeWidth(tree);
    QVERIFY(fitting > QFontMetrics(tree->font())
                          .horizontalAdvance(
                              u"Keskustelua kotimaisesta kirjallisuudesta ja runoudesta (0/0)"_s));
    QVERIFY(fitting < window_->width() / 3);
    QCOMPARE(tree->width(), fitting);

    // A narrower window keeps the tree within a third of it.
    window_->resize(900, 500);
    QVERIFY(window_->BuildFolderTree(path));
    // Confirms that the limit really applies now. Without it the next check could pass for a tree
    // that simply fits.
    QVERIFY(fitting > window_->width() / 3);
    QCOMPARE(tree->width(), window_->width() / 3);

    // The user's width is kept from then on and stored on closing.
    auto* splitter = qobject_cast<QSplitter*>(tree->parentWidget());
    QVERIFY(splitter);
    splitter->setSizes({250, 650});
    // setSizes() does not send splitterMoved, which Qt sends when the handle is dragged. Sending
    // it by hand is what makes the width count as the user's.
    emit splitter->splitterMoved(250, 1);
    // Building the tree again would set the width to a third of the window, 300 of 900, if the
    // user's 250 were not kept.
    QVERIFY(window_->BuildFolderTree(path));
    QCOMPARE(tree->width(), 250);
    window_->close();
    QCOMPARE(settings_->getInt(settings::MainTreeWidth), ui::toTwips(250, window_.get()));

    window_ = makeWindow();
    window_->resize(2400, 700);
    window_->show();
    QVERIFY(window_->BuildFolderTree(path));
    // The width is stored in twips and turned back to pixels. The expected value takes the same
    // way there and back, so a rounding difference does not fail the test.
    QCOMPARE(window_->folderTree()->width(),
             ui::toPixels(ui::toTwips(250, window_.get()), window_.get()));
}

void tst_frmMain::qwkDeleteStaysInTheSession() {
    using namespace store;
    const QString path = makeSession();
    {
        // A QWK system's areas take no delete commands.
        SessionDatabase db(path);
        // Replaces the area's flags by Qwk alone, taking away the Manageable flag that
        // makeSession() gave it. That flag is what separates this test from
        // deleteThreeAndUndoTheCurrent().
        db.database()
            .prepare(uR"(UPDATE "Areas" SET "Status" = %1 WHERE "Nbr" = %2)"_s.arg(areastatus::Qwk)
                         .arg(kGeneral))
            .run();
    }
    window_ = makeWindow();
    window_->show();
    QVERIFY(window_->BuildFolderTree(path));
    click(u"area"_s);
    selectRows({0});
    QVERIFY(window_->actions().mnuMsgDelete->isEnabled());
    // Noted before the deletion, and used both to check the record and to find its row in the
    // trash can later.
    const qint64 deleted = window_->listModel()->key(0);
    window_->actions().mnuMsgDelete->trigger();
    QCOMPARE(message(deleted).folder, folder::Deleted);
    // The mark differs from msgdata::Deleted, which an area open to commands gets, so the deletion
    // concerns this session alone.
    QCOMPARE(message(deleted).data, msgdata::DeletedHere);
    QCOMPARE(window_->statusBar()->currentMessage(),
             u"Viesti poistettiin vain tästä istunnosta; BBS:lle ei lähetetä mitään. Sen voi "
             u"palauttaa kansiosta Poistetut."_s);
    // The data field of a moved message holds its origin area, a value above -1. No row may have
    // such a value here, which also shows that DeletedHere lies below 0.
    QVERIFY(!window_->openSession()
                 ->database()
                 .database()
                 .prepare(R"(SELECT 1 FROM "Messages" WHERE "Data" > -1)")
                 .next());

    // Said once per session.
    window_->statusBar()->clearMessage();
    // The first message has left the list, so row 0 is another one now. The status bar was cleared
    // first, so an empty text proves that nothing was said again.
    selectRows({0});
    window_->actions().mnuMsgDelete->trigger();
    QVERIFY(window_->statusBar()->currentMessage().isEmpty());

    click(u"trashcan"_s);
    QCOMPARE(window_->listModel()->rowCount(), 2);
    // The trash can holds both deleted messages, so the row to restore is found by key. Undo must
    // take back this kind of deletion as well.
    selectRows({window_->listModel()->rowOf(deleted)});
    window_->actions().mnuEditUndo->trigger();
    QCOMPARE(message(deleted).folder, folder::Incoming);
    QCOMPARE(message(deleted).data, msgdata::NoChange);
}

QTEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
