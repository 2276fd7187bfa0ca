/*
 * Follows a message from the list into the reading pane and on to its read mark, and steps through
 * unread messages across areas. init() writes a session file and remembers each message's key by
 * subject, but makes no window: a test first saves the settings it needs, then calls makeWindow()
 * with the delay before a shown message counts as read. A delay of 0 marks at once, and a long one
 * keeps messages unread while the test moves about. Checks compare the list's current key, the
 * pane's fields and the read flag in the session database.
 */
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "session/MessageCommands.h"
#include "session/OpenSession.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/WindowSettings.h"
#include "ui/main/FolderTree.h"
#include "ui/main/MainActions.h"
#include "ui/main/MessageListView.h"
#include "ui/main/ReadingPane.h"
#include "ui/main/frmMain.h"
#include "ui/viewer/MessageReader.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

} // namespace

// The main window's reading pane and reading on with the keyboard, through the real window.
// The session's tree shows Yleinen (1), Tyhjät (2) and Muut (3). Received messages:
//   Yleinen: "Pitkä" (unread, a body longer than the pane), "Luettu" (read), "Kolmas" (unread)
//   Tyhjät:  "Vanha" (read)
//   Muut:    "Muualla" (unread)
class tst_ReadingPane : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selectingARowShowsItAndMarksItReadAfterTheDelay();
    void spaceReadsOnThroughTheAreas();
    void nextAndPreviousFollowTheListOrder();
    void paneOffBesideAndSizesAreRemembered();
    void chainItemSelectsTheAnswer();

private:
    void makeWindow(int markReadDelay);
    void click(const QString& key);
    // An unknown subject gives 0, the default of the hash's value type, so a misspelt subject
    // shows up as a failed lookup and not as another message.
    qint64 key(const QString& subject) const { return keys_.value(subject); }
    bool isRead(const QString& subject) const;
    QString paneSubject() const;
    qint64 currentKey() const { return window_->messageListView()->currentKey(); }

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::AppFolders> folders_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
    store::QtProcessRunner runner_;
    FixedClock clock_;
    std::unique_ptr<ui::frmMain> window_;
    QString sessionPath_;
    QHash<QString, qint64> keys_;
};

// The session is written through its own connection, which closes when init() returns and before
// makeWindow() opens the file.
void tst_ReadingPane::init() {
    using namespace store;
    env_ = std::make_unique<test::TestEnvironment>();
    folders_ = std::make_unique<AppFolders>();
    QVERIFY(folders_->ensureExists());
    settings_ = std::make_unique<SettingsStore>(folders_->settingsFile());
    dialogs_ = test::ScriptedDialogs();
    keys_.clear();
    sessionPath_ = env_->path(u"session.dks"_s);
    SessionDatabase::create(sessionPath_);
    SessionDatabase db(sessionPath_);
    SessionRecord record;
    record.bbsName = u"Testi BBS"_s;
    record.user = u"Matti"_s;
    db.saveSession(record);
    db.addArea({0, u"Yleinen"_s, 1, areastatus::Qwk | areastatus::Manageable});
    db.addArea({0, u"Tyhjät"_s, 2, areastatus::Qwk | areastatus::Manageable});
    db.addArea({0, u"Muut"_s, 3, areastatus::Qwk | areastatus::Manageable});
    QStringList longBody;
    // 200 lines do not fit a pane in a window 700 pixels high, so there is something to page
    // through.
    for (int i = 1; i <= 200; ++i)
        longBody.append(u"Rivi %1"_s.arg(i));
    // The chain fields hold message numbers, not database keys, and 0 means no link. "Pitkä" is
    // number 1 and points on to 3; "Kolmas" is number 3 and points back to 1.
    const struct {
        QString subject;
        int area;
        bool read;
        int chainPrev;
        int chainNext;
        QString body;
    } messages[] = {{u"Pitkä"_s, 1, false, 0, 3, longBody.join(u"\r\n"_s)},
                    {u"Luettu"_s, 1, true, 0, 0, u"Hei"_s},
                    {u"Kolmas"_s, 1, false, 1, 0, u"Vastaus"_s},
                    {u"Vanha"_s, 2, true, 0, 0, u"Hei"_s},
                    {u"Muualla"_s, 3, false, 0, 0, u"Hei"_s}};
    // Numbers run on across the areas in the order of the table, so "Vanha" is 4 and "Muualla" 5.
    // Moving a row in the table changes the numbers that the chain fields refer to.
    int nbr = 1;
    for (const auto& entry : messages) {
        MessageRecord m;
        m.area = entry.area;
        m.nbr = nbr++;
        m.read = entry.read;
        m.status = msgstatus::Public;
        m.chainPrev = entry.chainPrev;
        m.chainNext = entry.chainNext;
        m.subj = entry.subject;
        m.from = u"Anna"_s;
        m.to = u"(kaikki)"_s;
        m.date = QDateTime(QDate(2026, 12, 14), QTime(14, 7), Qt::UTC);
        m.body = entry.body;
        // The keys are whatever the database gives out, so tests ask for them by subject. Subjects
        // must stay distinct, as a repeated one would replace the earlier key.
        keys_.insert(entry.subject, db.addMessage(m));
    }
}

void tst_ReadingPane::cleanup() {
    window_.reset();
    settings_.reset();
    folders_.reset();
    env_.reset();
}

// Can be called twice in a test. The new window is constructed while the old one still exists, and
// the assignment then destroys the old one, before startUp() opens the session in the new one.
void tst_ReadingPane::makeWindow(int markReadDelay) {
    ui::MainWindowServices services{*folders_, *settings_, dialogs_, runner_, clock_};
    services.markReadDelay = markReadDelay;
    window_ = std::make_unique<ui::frmMain>(services);
    window_->startUp(sessionPath_);
    window_->resize(900, 700);
}

void tst_ReadingPane::click(const QString& key) {
    QTreeWidgetItem* item = ui::findNode(window_->folderTree(), key);
    QVERIFY2(item, qPrintable(key));
    window_->FolderClick(item);
}

bool tst_ReadingPane::isRead(const QString& subject) const {
    // Asks the database, not the list, so a mark that was merely drawn would not pass. The subject
    // must be one that init() stored, because the result is used without a check.
    return window_->openSession()->database().message(key(subject))->read;
}

QString tst_ReadingPane::paneSubject() const {
    // The pane's fields are found by object name; renaming one in the pane breaks this lookup.
    return window_->readingPane()->findChild<QLineEdit*>(u"txtSubj"_s)->text();
}

void tst_ReadingPane::selectingARowShowsItAndMarksItReadAfterTheDelay() {
    // 200 leaves time to move to the next message before the first is marked, and still ends well
    // within the time QTRY_VERIFY waits.
    makeWindow(200);
    click(u"area"_s);
    ui::ReadingPane* pane = window_->readingPane();
    // A widget is visible when its parents are too, so this also shows that startUp() has put the
    // window on screen.
    QVERIFY(pane->reader()->isVisible());
    QCOMPARE(paneSubject(), u"Pitkä"_s);
    QCOMPARE(pane->findChild<QLineEdit*>(u"txtFrom"_s)->text(), u"Anna"_s);
    // The stored time is 14:07 UTC and is shown unconverted; 14 December 2026 is a Monday.
    QCOMPARE(pane->findChild<QLineEdit*>(u"txtDate"_s)->text(),
             u"maanantai 14. joulukuuta 2026 14:07"_s);
    QVERIFY(
        pane->findChild<QPlainTextEdit*>(u"txtBody"_s)->toPlainText().startsWith(u"Rivi 1\n"_s));

    // Arrowing on before the delay leaves the message unread; the one that stays is marked.
    QVERIFY(window_->messageListView()->selectKey(key(u"Kolmas"_s)));
    QCOMPARE(paneSubject(), u"Kolmas"_s);
    QVERIFY(!isRead(u"Kolmas"_s));
    QTRY_VERIFY(isRead(u"Kolmas"_s));
    // By now the delay has passed, so the first message would have been marked if leaving it had
    // not cancelled its mark. The area's label then counts one unread of three.
    QVERIFY(!isRead(u"Pitkä"_s));
    QCOMPARE(ui::nodeLabel(ui::findNode(window_->folderTree(), u"area"_s)), u"Yleinen (1/3)"_s);

    // The pane's ROT13 is the viewer's: it decodes the shown body and a new message resets it.
    QAction* rot13 = pane->reader()->rot13Item();
    rot13->trigger();
    // ROT13 moves each letter 13 places, so "Vastaus" becomes "Infgnhf": V to I, a to n, s to f.
    QCOMPARE(pane->reader()->shownBody(), u"Infgnhf"_s);
    // The font chosen in the viewer meanwhile applies to the next message shown here.
    QVERIFY(pane->reader()->fixedFontItem()->isChecked());
    // Saved straight to the settings while the pane still shows "Kolmas"; the reader picks it up
    // when selectKey() shows another message.
    settings_->save(store::settings::FixedWidthFont, 0);
    QVERIFY(window_->messageListView()->selectKey(key(u"Luettu"_s)));
    QVERIFY(!rot13->isChecked());
    QCOMPARE(pane->reader()->shownBody(), u"Hei"_s);
    QVERIFY(!pane->reader()->fixedFontItem()->isChecked());
    QCOMPARE(pane->reader()->body()->font().family(), u"Arial"_s);
}

void tst_ReadingPane::spaceReadsOnThroughTheAreas() {
    // With no delay a message is read as soon as it is shown, which is why nothing is left unread
    // at the end of this test.
    makeWindow(0);
    window_->show();
    // The scroll bar gets its range from the laid-out text, so the window must really be on screen
    // before maximum() is asked.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    click(u"area"_s);
    QCOMPARE(paneSubject(), u"Pitkä"_s);
    ui::MainActions& a = window_->actions();
    QScrollBar* bar = window_->readingPane()->reader()->body()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);

    // Space pages the long message down to its end before it goes on.
    int pages = 0;
    // The limit of 100 ends the loop if the command stops moving, so the test fails instead of
    // hanging.
    while (currentKey() == key(u"Pitkä"_s) && pages < 100) {
        QVERIFY(a.mnuViewReadOn->isEnabled());
        a.mnuViewReadOn->trigger();
        ++pages;
    }
    // One trigger would mean that the first press left the message without paging.
    QVERIFY(pages > 1);
    // The read message between is skipped.
    QCOMPARE(currentKey(), key(u"Kolmas"_s));
    QCOMPARE(paneSubject(), u"Kolmas"_s);

    // At the area's end Space goes to the next area with unread mail, past the read one.
    a.mnuViewReadOn->trigger();
    // The first area's key has no number, so the third area is "area2". "Tyhjät" in between holds
    // one message, already read, and is passed over.
    QCOMPARE(ui::nodeKey(window_->folderTree()->currentItem()), u"area2"_s);
    QCOMPARE(currentKey(), key(u"Muualla"_s));
    QVERIFY(isRead(u"Muualla"_s));

    // Everything read: the commands have nowhere to go.
    QVERIFY(!a.mnuViewNextUnread->isEnabled());
    QVERIFY(!a.mnuViewPreviousUnread->isEnabled());
    QVERIFY(!a.mnuViewReadOn->isEnabled());
    // readOn() reports by its result that it found nothing to go on to, in line with the disabled
    // command.
    QVERIFY(!window_->readOn(true));
}

void tst_ReadingPane::nextAndPreviousFollowTheListOrder() {
    // Subjects in descending order: Pitkä, Luettu, Kolmas.
    settings_->save(store::settings::MessagesSortedBy, u"Subj DESC"_s);
    // The order was saved before the window was made. The long delay keeps the three unread
    // messages unread, without which there would be nothing to come back to after going round the
    // tree.
    makeWindow(60000);
    click(u"area"_s);
    ui::MainActions& a = window_->actions();
    QCOMPARE(currentKey(), key(u"Pitkä"_s));
    a.mnuViewNextUnread->trigger();
    QCOMPARE(currentKey(), key(u"Kolmas"_s));
    a.mnuViewNextUnread->trigger();
    QCOMPARE(currentKey(), key(u"Muualla"_s));
    // Round the tree back to the first area's first unread message.
    a.mnuViewNextUnread->trigger();
    QCOMPARE(ui::nodeKey(window_->folderTree()->currentItem()), u"area"_s);
    QCOMPARE(currentKey(), key(u"Pitkä"_s));
    // Backwards goes round as well: from the first unread message of the first area to the one in
    // the last area.
    a.mnuViewPreviousUnread->trigger();
    QCOMPARE(currentKey(), key(u"Muualla"_s));
    a.mnuViewPreviousUnread->trigger();
    QCOMPARE(currentKey(), key(u"Kolmas"_s));
    // Nothing was shown long enough to count as read.
    QVERIFY(!isRead(u"Pitkä"_s));
    QVERIFY(!isRead(u"Kolmas"_s));
}

void tst_ReadingPane::paneOffBesideAndSizesAreRemembered() {
    makeWindow(0);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    ui::MainActions& a = window_->actions();
    // Looked up by object name, and looked up again after the second makeWindow(), since each
    // window has a splitter of its own.
    auto* splitter = window_->findChild<QSplitter*>(u"ReadingSplitter"_s);
    QVERIFY(a.mnuViewReadingPane->isChecked());
    QCOMPARE(splitter->orientation(), Qt::Vertical);

    a.mnuViewPaneBeside->trigger();
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    a.mnuViewReadingPane->trigger();
    QVERIFY(!window_->readingPane()->isVisible());
    QVERIFY(!a.mnuViewPaneBeside->isEnabled());
    // Opening the session chose the first area with unread mail, and the pane showed its first
    // message; it is made unread again. Without the pane a selected row is not marked read.
    session::MessageCommands(window_->openSession()->database()).markUnread({key(u"Pitkä"_s)});
    click(u"area"_s);
    QVERIFY(!isRead(u"Pitkä"_s));
    a.mnuViewReadingPane->trigger();
    // Switching the pane on shows the row that was already selected, and with a delay of 0 that
    // marks it read at once.
    QVERIFY(isRead(u"Pitkä"_s));
    splitter->setSizes({300, 500});
    // Qt spreads the wanted sizes over the room there is, so the sizes really given are read back
    // and compared, not 300 and 500.
    const QList<int> sizes = splitter->sizes();
    window_->close();
    // The second window below starts from the same settings store, so what is kept here is what it
    // must come up with.
    QCOMPARE(settings_->getInt(store::settings::ReadingPaneBeside), 1);
    QCOMPARE(settings_->get(store::settings::ReadingPaneSizes),
             u"%1,%2"_s.arg(sizes[0]).arg(sizes[1]));

    a.mnuViewReadingPane->trigger();
    // The window is already closed when the command runs, so this value is stored by the command
    // itself and not by closing.
    QCOMPARE(settings_->getInt(store::settings::ReadingPaneShown), 0);
    makeWindow(0);
    window_->show();
    QVERIFY(!window_->actions().mnuViewReadingPane->isChecked());
    QVERIFY(!window_->readingPane()->isVisible());
    QVERIFY(window_->actions().mnuViewPaneBeside->isChecked());
    splitter = window_->findChild<QSplitter*>(u"ReadingSplitter"_s);
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
}

void tst_ReadingPane::chainItemSelectsTheAnswer() {
    // The pane's chain commands follow the numbers set in init(). Clicking the area shows "Pitkä",
    // whose next link is 3, so the first step must end on "Kolmas" and the step back on number 1
    // again.
    makeWindow(60000);
    click(u"area"_s);
    auto* next = window_->readingPane()->findChild<QAction*>(u"mnuPaneChainNext"_s);
    auto* previous = window_->readingPane()->findChild<QAction*>(u"mnuPaneChainPrevious"_s);
    // Both actions are found by name and used as pointers below, so they are checked first.
    QVERIFY(next && previous);
    next->trigger();
    QCOMPARE(currentKey(), key(u"Kolmas"_s));
    previous->trigger();
    QCOMPARE(currentKey(), key(u"Pitkä"_s));
}

QTEST_MAIN(tst_ReadingPane)
#include "tst_ReadingPane.moc"
