/*
 * Runs a real main window together with its viewer, editors, search and contacts windows over a
 * small session database in a test folder. Before each test, init builds the services and windows
 * and opens a session with three unread messages, whose keys go into keys_. The tests then act as
 * the user would, by clicking folders, emitting window signals and triggering actions, and read
 * the outcome from child widgets, the list model, the database or the saved packet. Questions to
 * the user are answered from dialogs_, so an answer must be scripted before the step that asks.
 */
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "import/ZipExtractor.h"
#include "session/OpenSession.h"
#include "store/Cp437.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "ui/contacts/ContactListModel.h"
#include "ui/contacts/ContactsActions.h"
#include "ui/contacts/frmContacts.h"
#include "ui/editor/EditorActions.h"
#include "ui/editor/frmEditor.h"
#include "ui/main/FolderTree.h"
#include "ui/main/MainActions.h"
#include "ui/main/MessageListModel.h"
#include "ui/main/MessageListView.h"
#include "ui/main/MessageWindows.h"
#include "ui/main/frmMain.h"
#include "ui/search/frmFindMsg.h"
#include "ui/viewer/SearchWordHighlighter.h"
#include "ui/viewer/ViewerActions.h"
#include "ui/viewer/frmViewer.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeView>
#include <QTreeWidget>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

// One day after the date makeSession gives its messages.
class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

// The folder tree knows these areas by the node keys "area" and "area1", in the order they were
// added.
constexpr int kGeneral = 1;
constexpr int kOther = 2;

} // namespace

// The main window, the viewer and the editors together: what the user starts in one window
// opens the right other window, and a session change closes them.
class tst_MessageWindows : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void replyFromTheListOpensAQuotedDraft();
    void newMessageSentLandsInTheOutbox();
    void viewerFollowsTheNavigationSet();
    void showingAMessageMarksItsRowAndAreaRead();
    void listFollowsTheViewerAndTheViewerReadsOn();
    void editorWithChangesCanKeepTheSessionOpen();
    void searchHitWalksItsAreaAndTheListStillOpensItsOwn();
    void roundTripOnARealPacket();
    void senderFromTheViewerBecomesTheReplyRecipient();

private:
    // Writes a session file and returns its path without opening it; the caller hands the path to
    // BuildFolderTree.
    QString makeSession(const QString& name);
    void click(const QString& key);
    // Message keys in the order they were added. A second makeSession appends to the list, so 0 to
    // 2 remain those of the session opened by init.
    QList<qint64> keys_;

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::AppFolders> folders_;
    std::unique_ptr<store::SettingsStore> settings_;
    // Holds the answers to give and records the questions asked, so a test can check the wording
    // too.
    test::ScriptedDialogs dialogs_;
    store::QtProcessRunner runner_;
    FixedClock clock_;
    std::unique_ptr<ui::frmMain> main_;
    // Set anew by init for each main window; a pointer from one test means nothing in the next.
    ui::MessageWindows* windows_ = nullptr;
    // What the user does in the recipient picker. Left empty, the picker returns with nothing
    // chosen.
    std::function<void(ui::frmContacts&)> picker_;
};

// Qt Test calls this before each test function and skips that function if a check here fails. One
// object serves the whole run, so members left over from the previous test must be reset here.
void tst_MessageWindows::init() {
    // The environment comes first, since the session files get their paths from it.
    env_ = std::make_unique<test::TestEnvironment>();
    folders_ = std::make_unique<store::AppFolders>();
    QVERIFY(folders_->ensureExists());
    settings_ = std::make_unique<store::SettingsStore>(folders_->settingsFile());
    dialogs_ = test::ScriptedDialogs();
    keys_.clear();
    ui::MainWindowServices services{*folders_, *settings_, dialogs_, runner_, clock_};
    main_ = std::make_unique<ui::frmMain>(services);
    picker_ = {};
    ui::MessageWindowServices services2{*folders_, *settings_, dialogs_, clock_};
    // picker_ is looked up when the picker runs, not now, so a test can set it long after the
    // windows were built.
    services2.runRecipientPicker = [this](ui::frmContacts& picker) {
        if (picker_)
            picker_(picker);
    };
    windows_ = new ui::MessageWindows(*main_, services2);
    // makeSession fills keys_ here, so the tests can use keys 0 to 2 straight away.
    QVERIFY(main_->BuildFolderTree(makeSession(u"one.dks"_s)));
}

void tst_MessageWindows::cleanup() {
    // The reverse of the order in init: the windows were given the settings and folders and must
    // go before them, and the environment holding the files goes last.
    main_.reset();
    settings_.reset();
    folders_.reset();
    env_.reset();
}

QString tst_MessageWindows::makeSession(const QString& name) {
    using namespace store;
    const QString path = env_->path(name);
    // The file has to be created before a SessionDatabase can be opened on it.
    SessionDatabase::create(path);
    SessionDatabase db(path);
    SessionRecord record;
    record.bbsName = u"Testi BBS"_s;
    record.bbsId = u"TESTI"_s;
    record.user = u"Matti Meikäläinen"_s;
    db.saveSession(record);
    db.addArea({0, u"Yleinen"_s, kGeneral, areastatus::Qwk | areastatus::Manageable});
    db.addArea({0, u"Muut"_s, kOther, areastatus::Qwk | areastatus::Manageable});
    for (int i = 1; i <= 3; ++i) {
        MessageRecord m;
        // Messages 1 and 2 go to Yleinen and 3 to Muut, so one area has a next message to step to
        // and the other only a single one.
        m.area = i < 3 ? kGeneral : kOther;
        m.status = msgstatus::Public;
        // The numbers run 41 to 43, kept apart from the subjects' 1 to 3; a reply to the first
        // must therefore refer to 41.
        m.nbr = 40 + i;
        m.subj = u"Kokous %1"_s.arg(i);
        m.from = u"Anna-Liisa Virtanen"_s;
        m.to = u"(kaikki)"_s;
        m.date = QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC);
        // The CRLF line ends and the indented second line are there for the quoting test, which
        // expects plain newlines and no indent.
        m.body = u"Tervetuloa\r\n  kokoukseen.\r\n"_s;
        keys_.append(db.addMessage(m));
    }
    return path;
}

void tst_MessageWindows::click(const QString& key) {
    QTreeWidgetItem* item = ui::findNode(main_->folderTree(), key);
    // A failed check leaves this helper only; the calling test runs on, already marked as failed.
    QVERIFY2(item, qPrintable(key));
    // The handler is called directly, so the main window need not be shown.
    main_->FolderClick(item);
}

void tst_MessageWindows::replyFromTheListOpensAQuotedDraft() {
    // The settings are saved before the reply is asked for, because the draft is filled in when it
    // opens. With these two values the subject gets "Vs: " and each quoted line the sender's
    // initials.
    settings_->save(store::settings::AddRe, u"1"_s);
    settings_->save(store::settings::QuoteType, u"2"_s);
    click(u"area"_s);
    // The flag chooses between answering the sender (false) and everyone (true).
    emit main_->replyRequested(keys_.at(0), false);
    QCOMPARE(windows_->editors().size(), 1);
    ui::frmEditor* editor = windows_->editors().first();
    QCOMPARE(editor->findChild<QComboBox*>(u"comTo"_s)->currentText(), u"Anna-Liisa Virtanen"_s);
    QCOMPARE(editor->findChild<QComboBox*>(u"comArea"_s)->currentText(), u"Yleinen"_s);
    QCOMPARE(editor->findChild<QLineEdit*>(u"txtSubj"_s)->text(), u"Vs: Kokous 1"_s);
    QCOMPARE(editor->findChild<QLineEdit*>(u"txtRef"_s)->text(), u"41"_s);
    // Anna-Liisa Virtanen gives the initials ALV, the hyphenated name counting as two.
    QCOMPARE(editor->findChild<QPlainTextEdit*>(u"txtBody"_s)->toPlainText(),
             u"ALV> Tervetuloa\nALV> kokoukseen.\n"_s);
    // A quoted draft counts as changed before anything is typed, unlike the empty new message in
    // the next test.
    QVERIFY(editor->isChanged());

    // Reply to all from the viewer quotes with the initial of "(kaikki)".
    emit main_->replyRequested(keys_.at(1), true);
    // The second reply gets an editor of its own beside the first.
    QCOMPARE(windows_->editors().size(), 2);
    editor = windows_->editors().last();
    QCOMPARE(editor->findChild<QComboBox*>(u"comTo"_s)->currentText(), u"(kaikki)"_s);
    QVERIFY(editor->findChild<QPlainTextEdit*>(u"txtBody"_s)->toPlainText().startsWith(u"(> "_s));
}

void tst_MessageWindows::newMessageSentLandsInTheOutbox() {
    // There is nothing to pack yet, so saving a reply packet is off; the message sent below turns
    // it on.
    QVERIFY(!main_->actions().mnuFileSave->isEnabled());
    // No recipient is given; the message is expected to go to "(kaikki)".
    ui::frmEditor* editor = windows_->NewMessage(kOther, QString());
    QVERIFY(editor);
    QVERIFY(!editor->isChanged());
    editor->findChild<QLineEdit*>(u"txtSubj"_s)->setText(u"Uusi"_s);
    editor->findChild<QPlainTextEdit*>(u"txtBody"_s)->setPlainText(u"Hei kaikki"_s);
    editor->actions().mnuFileSend->trigger();
    // The editor may disappear only once the event loop has run, so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY(windows_->editors().isEmpty());

    store::SessionDatabase& db = main_->openSession()->database();
    QCOMPARE(db.messageCount(), 4);
    // Keys run consecutively, so the sent message has the one after the third, the last that
    // makeSession added.
    const std::optional<store::MessageRecord> sent = db.message(keys_.last() + 1);
    QVERIFY(sent);
    QCOMPARE(sent->folder, store::folder::Outbox);
    QCOMPARE(sent->area, kOther);
    QCOMPARE(sent->to, u"(kaikki)"_s);
    // Sending ends the text with CRLF line breaks and adds the program's closing lines, which the
    // user did not type.
    QCOMPARE(sent->body, u"Hei kaikki\r\n\r\n___rilo 1.0.0 [qwk]\r\n..."_s);
    QVERIFY(main_->actions().mnuFileSave->isEnabled());
}

void tst_MessageWindows::viewerFollowsTheNavigationSet() {
    click(u"area"_s);
    // The signal is emitted without a row being opened in the list, so the test first moves the
    // navigation set to the same message itself.
    main_->openSession()->navigation().moveTo(keys_.at(0));
    emit main_->showMessageRequested(keys_.at(0));
    ui::frmViewer* viewer = windows_->viewer();
    QVERIFY(viewer && viewer->isVisible());
    QCOMPARE(viewer->findChild<QLineEdit*>(u"txtSubj"_s)->text(), u"Kokous 1"_s);

    // Another area moves the viewer to that area's first message.
    click(u"area1"_s);
    QCOMPARE(viewer->findChild<QLineEdit*>(u"txtSubj"_s)->text(), u"Kokous 3"_s);

    // The sent folder is empty: the viewer goes.
    click(u"sent"_s);
    // From here on the local viewer pointer must not be used, as the window is gone.
    QVERIFY(!windows_->viewer());
}

void tst_MessageWindows::showingAMessageMarksItsRowAndAreaRead() {
    click(u"area"_s);
    ui::MessageListModel* model = main_->listModel();
    // Both messages of the area start unread; isBold takes the row's position in the list.
    QVERIFY(model->isBold(0));
    QVERIFY(model->isBold(1));
    QCOMPARE(model->data(model->index(0, 0), Qt::FontRole).value<QFont>().bold(), true);
    QTreeWidgetItem* area = ui::findNode(main_->folderTree(), u"area"_s);
    // The label shows unread messages over the total.
    QCOMPARE(ui::nodeLabel(area), u"Yleinen (2/2)"_s);

    // The second message is opened first, so the row that changes is not simply the top one.
    main_->openSession()->navigation().moveTo(keys_.at(1));
    emit main_->showMessageRequested(keys_.at(1));
    QVERIFY(windows_->viewer());
    QVERIFY(main_->openSession()->database().message(keys_.at(1))->read);
    QVERIFY(model->isBold(0));
    QVERIFY(!model->isBold(1));
    // A read row gives no font at all, not a plain one, so validity is what is checked.
    QVERIFY(!model->data(model->index(1, 0), Qt::FontRole).isValid());
    QCOMPARE(ui::nodeLabel(area), u"Yleinen (1/2)"_s);
    // The area stays bold while one of its messages is unread.
    QVERIFY(area->font(0).bold());

    // Stepping back shows the first message, which marks it read too and takes the unread count
    // from 1 to 0.
    windows_->viewer()->actions().mnuViewPrevious->trigger();
    QCOMPARE(ui::nodeLabel(area), u"Yleinen (0/2)"_s);
    QVERIFY(!area->font(0).bold());
    QVERIFY(!model->isBold(0));
    // The list built afresh reads the stored mark.
    click(u"area"_s);
    QVERIFY(!main_->listModel()->isBold(0));
    QVERIFY(!main_->listModel()->isBold(1));
}

void tst_MessageWindows::listFollowsTheViewerAndTheViewerReadsOn() {
    click(u"area"_s);
    ui::MessageListView* list = main_->messageListView();
    main_->openSession()->navigation().moveTo(keys_.at(0));
    emit main_->showMessageRequested(keys_.at(0));
    ui::frmViewer* viewer = windows_->viewer();
    QVERIFY(viewer);
    const ui::ViewerActions& a = viewer->actions();
    // Showing the first message marked it read, and this step does the same for the second, which
    // leaves key 2 as the one unread message.
    a.mnuViewNext->trigger();
    QCOMPARE(list->currentKey(), keys_.at(1));
    // The selection has to move along with the current row; otherwise a list command would still
    // act on the previous message.
    QCOMPARE(list->selectedKeys(), QList<qint64>{keys_.at(1)});
    a.mnuViewPrevious->trigger();
    QCOMPARE(list->currentKey(), keys_.at(0));

    // Both of the area's messages are read now: N goes on to the other area, which the tree and
    // the list show too.
    QVERIFY(a.mnuViewNextUnread->isEnabled());
    a.mnuViewNextUnread->trigger();
    QCOMPARE(viewer->findChild<QLineEdit*>(u"txtSubj"_s)->text(), u"Kokous 3"_s);
    QCOMPARE(ui::nodeKey(main_->folderTree()->currentItem()), u"area1"_s);
    QCOMPARE(list->currentKey(), keys_.at(2));
    QVERIFY(main_->openSession()->database().message(keys_.at(2))->read);
    // With the third message shown, nothing unread is left in either direction.
    QVERIFY(!a.mnuViewNextUnread->isEnabled());
    QVERIFY(!a.mnuViewPreviousUnread->isEnabled());
}

void tst_MessageWindows::editorWithChangesCanKeepTheSessionOpen() {
    // The second session is only written here; it is opened by the BuildFolderTree calls below.
    const QString other = makeSession(u"two.dks"_s);
    emit main_->forwardRequested(keys_.at(0));
    QCOMPARE(windows_->editors().size(), 1);
    // Only a changed message is worth a question.
    windows_->editors()
        .first()
        ->findChild<QPlainTextEdit*>(u"txtBody"_s)
        ->appendPlainText(u"Katso tätä"_s);
    const QString first = main_->openSession()->path();

    // Cancel in the question about the editor has to stop the whole session change:
    // BuildFolderTree returns false, and the old session and the editor stay.
    dialogs_.answers = {store::Dialogs::Answer::Cancel};
    QVERIFY(!main_->BuildFolderTree(other));
    QCOMPARE(main_->openSession()->path(), first);
    QCOMPARE(windows_->editors().size(), 1);
    QCOMPARE(dialogs_.questions.last().text,
             u"Haluatko tallentaa tähän viestiin tehdyt muutokset?"_s);

    // Closing the program asks the same question; Cancel keeps everything open.
    main_->show();
    // Shown first, since otherwise the visibility check after the refused close would prove
    // nothing. The script is filled again for the second question.
    dialogs_.answers = {store::Dialogs::Answer::Cancel};
    QVERIFY(!main_->close());
    QVERIFY(main_->isVisible());
    QCOMPARE(windows_->editors().size(), 1);

    // No drops the changes, so the new session opens and the editor goes.
    dialogs_.answers = {store::Dialogs::Answer::No};
    QVERIFY(main_->BuildFolderTree(other));
    QCOMPARE(main_->openSession()->path(), other);
    QVERIFY(windows_->editors().isEmpty());
}

void tst_MessageWindows::searchHitWalksItsAreaAndTheListStillOpensItsOwn() {
    store::SessionDatabase& db = main_->openSession()->database();
    // A copy of the third message, stored as a new one in the sent folder. Its body still holds
    // the word searched for below, so the final check proves that the marks were removed, not that
    // there was nothing to mark.
    store::MessageRecord sent = *db.message(keys_.at(2));
    sent.folder = store::folder::Sent;
    sent.subj = u"Lähetetty"_s;
    const qint64 sentKey = db.addMessage(sent);
    click(u"sent"_s);

    main_->actions().mnuToolsFind->trigger();
    QVERIFY(windows_->findWindow() && windows_->findWindow()->isVisible());

    // The hit lies outside the sent folder's set: the viewer walks the hit's own area. The
    // word searched for is marked in the text.
    ui::frmFindMsg* find = windows_->findWindow();
    // Typed in capitals while the text has small letters: both the search and the marking must
    // ignore case.
    find->findChild<QLineEdit*>(u"txtKeyword"_s)->setText(u"KOKOUKSEEN"_s);
    find->findChild<QPushButton*>(u"cmdFind"_s)->click();
    // The search may finish after the click returns, so the title is polled until it says the
    // search is done.
    QTRY_COMPARE(find->windowTitle(), u"Etsi viesti: valmis"_s);
    emit find->showMessageRequested(keys_.at(0));
    ui::frmViewer* viewer = windows_->viewer();
    QVERIFY(viewer && viewer->isVisible());
    QCOMPARE(viewer->findChild<QLineEdit*>(u"txtSubj"_s)->text(), u"Kokous 1"_s);
    // The first two keys are the messages of Yleinen, though the list beside it shows the sent
    // folder.
    QCOMPARE(main_->openSession()->navigation().keys(), keys_.mid(0, 2));
    // Collects the marked words when called, so the same lambda serves before and after the
    // message changes. It looks at the second line, the one holding "kokoukseen".
    const auto marked = [viewer] {
        const QTextBlock second =
            viewer->findChild<QPlainTextEdit*>(u"txtBody"_s)->document()->findBlockByNumber(1);
        QStringList texts;
        // A syntax highlighter keeps its formats in the block's layout and not in the document's
        // own character formats, so they have to be read from there.
        for (const QTextLayout::FormatRange& range : second.layout()->formats()) {
            // Comparing the background picks out the search marks from any other highlighting of
            // the line.
            if (range.format.background() == ui::SearchWordHighlighter::markFormat().background())
                texts.append(second.text().mid(range.start, range.length));
        }
        return texts;
    };
    QCOMPARE(marked(), QStringList{u"kokoukseen"_s});

    // The main list still shows the sent folder, and opening its message shows that one,
    // with nothing marked.
    emit main_->messageList()->activated(main_->listModel()->index(0, 0));
    // Opening from the list must bring back the sent folder's own set, or Next and Previous would
    // go on walking Yleinen.
    QCOMPARE(main_->openSession()->navigation().current(), sentKey);
    QCOMPARE(viewer->findChild<QLineEdit*>(u"txtSubj"_s)->text(), u"Lähetetty"_s);
    QVERIFY(marked().isEmpty());

    // Another session closes the search window with the viewer.
    dialogs_.answers = {store::Dialogs::Answer::No};
    QVERIFY(main_->BuildFolderTree(makeSession(u"two.dks"_s)));
    QVERIFY(!windows_->findWindow());
}

// A packet written by real BBS software: read a message, answer it, send the answer and save the
// reply packet; the packet holds the answer.
void tst_MessageWindows::roundTripOnARealPacket() {
    // The path ends in a slash because file names are joined straight to it further down.
    const QString upload = env_->path(u"upload/"_s);
    QVERIFY(QDir().mkpath(upload));
    // The folder must be set before saveReplyPacket, which writes there.
    settings_->save(store::settings::UploadFolder, upload);
    const QString packet = env_->path(u"DEMO1.QWK"_s);
    // The program works on a copy, so the sample packet stays as it was for other tests.
    QVERIFY(QFile::copy(test::samplePacketPath(u"DEMO1.QWK"_s), packet));
    QVERIFY(main_->openPacket(packet));

    click(u"area"_s);
    // Clicking the area already gives the navigation set a current message; 0 would mean there was
    // none to answer.
    const qint64 answered = main_->openSession()->navigation().current();
    QVERIFY(answered);
    emit main_->showMessageRequested(answered);
    QVERIFY(windows_->viewer()->isVisible());
    windows_->viewer()->actions().mnuMsgReply->trigger();
    QCOMPARE(windows_->editors().size(), 1);
    ui::frmEditor* editor = windows_->editors().first();
    auto* body = editor->findChild<QPlainTextEdit*>(u"txtBody"_s);
    // The quoting setting is left alone here, and the lines start with a bare "> " instead of
    // initials.
    QVERIFY(body->toPlainText().startsWith(u"> "_s));
    // The answer goes above the quote, which is kept.
    body->setPlainText(u"Kiitos viestistä!\n"_s + body->toPlainText());
    editor->actions().mnuFileSend->trigger();
    QTRY_VERIFY(windows_->editors().isEmpty());
    QVERIFY(main_->actions().mnuFileSave->isEnabled());

    main_->saveReplyPacket();
    // QDir ignores case in name filters by default, so a packet named in capitals is found as
    // well.
    const QStringList replies = QDir(upload).entryList({u"*.rep"_s}, QDir::Files);
    QCOMPARE(replies.size(), 1);
    const QString unpacked = env_->path(u"unpacked/"_s);
    QVERIFY(QDir().mkpath(unpacked));
    // An empty result from extractZip means that it succeeded.
    QVERIFY(importer::extractZip(upload + replies.first(), unpacked).isEmpty());
    const QStringList files = QDir(unpacked).entryList({u"*.msg"_s}, QDir::Files);
    QCOMPARE(files.size(), 1);
    // The packet's text is in the DOS code page 437, so it must be decoded before "ä" can be
    // compared.
    const QString text = store::cp437::decode(test::readFile(unpacked + files.first()));
    QVERIFY(text.contains(u"Kiitos viestistä!"_s));
    QVERIFY(text.contains(u"___rilo 1.0.0 [qwk]"_s));
    // Once packed, the answer no longer waits for saving, and the command is off again.
    QVERIFY(!main_->actions().mnuFileSave->isEnabled());
}

void tst_MessageWindows::senderFromTheViewerBecomesTheReplyRecipient() {
    // Start-up opens the contacts book.
    main_->startUp();
    QVERIFY(main_->contacts());
    const QString upload = env_->path(u"upload/"_s);
    QVERIFY(QDir().mkpath(upload));
    settings_->save(store::settings::UploadFolder, upload);
    const QString packet = env_->path(u"DEMO1.QWK"_s);
    QVERIFY(QFile::copy(test::samplePacketPath(u"DEMO1.QWK"_s), packet));
    QVERIFY(main_->openPacket(packet));
    click(u"area"_s);
    emit main_->showMessageRequested(main_->openSession()->navigation().current());
    ui::frmViewer* viewer = windows_->viewer();
    QVERIFY(viewer && viewer->isVisible());

    // The contacts window is open while the sender is added: it shows the new person at once.
    viewer->actions().mnuFileContacts->trigger();
    ui::frmContacts* book = windows_->contactsWindow();
    QVERIFY(book && book->isVisible());
    QCOMPARE(book->model()->rowCount(), 0);
    // The first add action carries the sender's name as its data, which gives the test the name
    // without reading it from the packet.
    QAction* addSender = viewer->actions().mnuAdd[0];
    const QString sender = addSender->data().toString();
    QVERIFY(!sender.isEmpty() && addSender->isEnabled());
    addSender->trigger();
    // The window was opened before the addition, so the new row shows that it follows the book
    // without being reopened.
    QCOMPARE(book->model()->rowCount(), 1);
    QCOMPARE(book->model()->entry(0).name, sender);
    QCOMPARE(book->model()->entry(0).data, u"Uusi osoite"_s);

    main_->actions().mnuMsgNew->trigger();
    QCOMPARE(windows_->editors().size(), 1);
    ui::frmEditor* editor = windows_->editors().first();
    // Stands in for the user in the picker: it picks the one person and confirms. The lambda
    // refers to this function's locals, so it must not run after the test ends; init clears it
    // before the next one.
    picker_ = [&](ui::frmContacts& picker) {
        QCOMPARE(picker.model()->rowCount(), 1);
        // The row is made current before the double-click is emitted, as a real click would do.
        picker.lvContacts()->setCurrentIndex(picker.model()->index(0, 0));
        emit picker.lvContacts()->doubleClicked(picker.model()->index(0, 0));
        picker.findChild<QPushButton*>(u"cmdOK"_s)->click();
    };
    editor->actions().mnuToolsRecipients->trigger();
    // The picker has finished by the time trigger returns, so the recipient can be checked at
    // once.
    QCOMPARE(editor->findChild<QComboBox*>(u"comTo"_s)->currentText(), sender);
    editor->findChild<QLineEdit*>(u"txtSubj"_s)->setText(u"Osoitteistosta"_s);
    editor->findChild<QPlainTextEdit*>(u"txtBody"_s)->setPlainText(u"Hei osoitteistosta!\n"_s);
    editor->actions().mnuFileSend->trigger();
    QTRY_VERIFY(windows_->editors().isEmpty());

    main_->saveReplyPacket();
    const QStringList replies = QDir(upload).entryList({u"*.rep"_s}, QDir::Files);
    QCOMPARE(replies.size(), 1);
    const QString unpacked = env_->path(u"unpacked/"_s);
    QVERIFY(QDir().mkpath(unpacked));
    QVERIFY(importer::extractZip(upload + replies.first(), unpacked).isEmpty());
    const QStringList files = QDir(unpacked).entryList({u"*.msg"_s}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString text = store::cp437::decode(test::readFile(unpacked + files.first()));
    // The header block after the title block: the recipient field at offset 21, 25 characters.
    const QString to = text.mid(128 + 21, 25).trimmed();
    // The field holds at most 25 characters and may be written in capitals, so the expected name
    // is cut the same way and both are compared in capitals.
    QCOMPARE(to.toUpper(), sender.left(25).trimmed().toUpper());
    QVERIFY(text.contains(u"Hei osoitteistosta!"_s));
}

QTEST_MAIN(tst_MessageWindows)
#include "tst_MessageWindows.moc"
