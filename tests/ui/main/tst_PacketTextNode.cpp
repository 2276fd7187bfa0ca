/*
 * Checks how the texts of a packet travel from the session file through the folder tree to their
 * own read-only window. makeSession() writes a session with one area and the given texts,
 * BuildFolderTree() opens it, and click() sends the tree's click signal, which has to reach the
 * MessageWindows object for a text window to appear. That object is made in init() after the main
 * window it works with. File choosers are answered by dialogs_, whose answers must be queued
 * before the command that asks.
 */
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "store/Database.h"
#include "store/PacketText.h"
#include "store/SessionDatabase.h"
#include "ui/main/FolderTree.h"
#include "ui/main/MainActions.h"
#include "ui/main/MessageWindows.h"
#include "ui/main/frmMain.h"
#include "ui/viewer/frmPacketText.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

// Terminal colour codes: 1 is bold, 33 yellow, 44 a blue background, and 0 resets them. The tests
// below expect the codes to become formatting on screen and to vanish from a saved file.
const QString kWelcome = u"\x1b[1;33;44mKaamos BBS\x1b[0m\r\nTervetuloa!\r\n"_s;

} // namespace

// The "Tiedotteet" node lists the texts the packet brought; a click shows one read only.
class tst_PacketTextNode : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nodeListsTheTexts();
    void clickShowsTheTextWithColours();
    void saveAsWritesTheTextWithoutColourCodes();
    void longListFillsWithoutBlocking();
    void sessionWithoutTextsHasNoNode();

private:
    QString makeSession(const QString& name, const QList<store::PacketText>& texts);
    void click(const QString& key);

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::AppFolders> folders_;
    std::unique_ptr<store::SettingsStore> settings_;
    test::ScriptedDialogs dialogs_;
    store::QtProcessRunner runner_;
    FixedClock clock_;
    std::unique_ptr<ui::frmMain> main_;
    // Not an owning pointer on this side: cleanup() does not delete it, and init() points it at a
    // new object for the new main window. It must not be used between the two.
    ui::MessageWindows* windows_ = nullptr;
};

void tst_PacketTextNode::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    folders_ = std::make_unique<store::AppFolders>();
    QVERIFY(folders_->ensureExists());
    settings_ = std::make_unique<store::SettingsStore>(folders_->settingsFile());
    dialogs_ = test::ScriptedDialogs();
    ui::MainWindowServices services{*folders_, *settings_, dialogs_, runner_, clock_};
    main_ = std::make_unique<ui::frmMain>(services);
    windows_ = new ui::MessageWindows(*main_, {*folders_, *settings_, dialogs_, clock_});
}

void tst_PacketTextNode::cleanup() {
    main_.reset();
    settings_.reset();
    folders_.reset();
    env_.reset();
}

// Creates the file, fills it through its own connection and returns the path. The connection
// closes when db goes out of scope, before the main window opens the same file.
QString tst_PacketTextNode::makeSession(const QString& name,
                                        const QList<store::PacketText>& texts) {
    const QString path = env_->path(name);
    store::SessionDatabase::create(path);
    store::SessionDatabase db(path);
    store::SessionRecord record;
    record.bbsName = u"Kaamos BBS"_s;
    record.bbsId = u"KAAMOS"_s;
    db.saveSession(record);
    db.addArea({0, u"Yleinen"_s, 1, store::areastatus::Qwk});
    // Writes the texts in the order given, which is the order nodeListsTheTexts() expects of the
    // nodes.
    store::PacketText::replaceAll(db.database(), texts);
    return path;
}

void tst_PacketTextNode::click(const QString& key) {
    QTreeWidgetItem* item = ui::findNode(main_->folderTree(), key);
    QVERIFY2(item, qPrintable(key));
    main_->folderTree()->setCurrentItem(item);
    // Making an item current does not send itemClicked in Qt, so the signal is sent by hand. Going
    // through the signal, not a direct call, also covers what other objects have connected to it.
    emit main_->folderTree()->itemClicked(item, 0);
}

void tst_PacketTextNode::nodeListsTheTexts() {
    QVERIFY(main_->BuildFolderTree(
        makeSession(u"a.dks"_s, {{0, u"HELLO"_s, u"Tervetuloa"_s, kWelcome},
                                 {0, u"BLT-0.1"_s, u"Tiedote 1"_s, u"Huoltokatko\r\n"_s}})));
    QTreeWidgetItem* node = ui::findNode(main_->folderTree(), u"texts"_s);
    QVERIFY(node);
    QCOMPARE(ui::nodeLabel(node), u"Tiedotteet (2)"_s);
    QCOMPARE(node->parent(), ui::findNode(main_->folderTree(), u"BBS"_s));
    QCOMPARE(node->childCount(), 2);
    // The nodes show the title of a text, here "Tervetuloa", and not its name "HELLO".
    QCOMPARE(node->child(0)->text(0), u"Tervetuloa"_s);
    QCOMPARE(node->child(1)->text(0), u"Tiedote 1"_s);
    // The node itself lists no messages and opens nothing.
    click(u"texts"_s);
    QVERIFY(!windows_->packetTextWindow());
    QVERIFY(!main_->actions().mnuMsgNew->isEnabled());
}

void tst_PacketTextNode::clickShowsTheTextWithColours() {
    QVERIFY(main_->BuildFolderTree(
        makeSession(u"a.dks"_s, {{0, u"HELLO"_s, u"Tervetuloa"_s, kWelcome}})));
    QTreeWidgetItem* text = ui::findNode(main_->folderTree(), u"texts"_s)->child(0);
    // The key is read from the node itself, so the test does not depend on how keys of single
    // texts are formed.
    click(ui::nodeKey(text));
    ui::frmPacketText* window = windows_->packetTextWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), u"Tervetuloa - Kaamos BBS"_s);
    QPlainTextEdit* box = window->textBox();
    QVERIFY(box->isReadOnly());
    QVERIFY(box->font().fixedPitch() || QFontInfo(box->font()).fixedPitch());
    // The document turns each CR LF into one line break and holds none of the escape codes; the
    // saved file below gets CR LF back.
    QCOMPARE(box->toPlainText(), u"Kaamos BBS\nTervetuloa!\n"_s);
    // The welcome line is drawn bright yellow on blue, as a terminal draws it.
    QTextCursor cursor(box->document());
    // charFormat() describes the character before the cursor, so the cursor has to step over the
    // first letter before its colours can be read.
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(0xFFFF55));
    QCOMPARE(cursor.charFormat().background().color(), QColor(0x0000AA));
}

void tst_PacketTextNode::saveAsWritesTheTextWithoutColourCodes() {
    QVERIFY(main_->BuildFolderTree(
        makeSession(u"a.dks"_s, {{0, u"HELLO"_s, u"Tervetuloa"_s, kWelcome}})));
    click(ui::nodeKey(ui::findNode(main_->folderTree(), u"texts"_s)->child(0)));
    const QString saved = env_->path(u"tervetuloa.txt"_s);
    // Queued before SaveAs(), which asks for a file name and takes this one.
    dialogs_.fileAnswers.append(saved);
    windows_->packetTextWindow()->SaveAs();
    QCOMPARE(test::readFile(saved), QByteArray("Kaamos BBS\r\nTervetuloa!\r\n"));
    // The file chooser belongs to the text's own window, not the main window.
    QCOMPARE(dialogs_.fileOwners.size(), 1);
    QCOMPARE(dialogs_.fileOwners.at(0), static_cast<QObject*>(windows_->packetTextWindow()));
}

void tst_PacketTextNode::longListFillsWithoutBlocking() {
    QString list;
    // Both %1 marks get the same number, padded to five digits: 7 gives "TIEDOSTO00007.ZIP ...
    // numero 00007". A line is 54 characters with its CR LF, so 60000 lines make 3,240,000, well
    // over the size checked below.
    for (int i = 0; i < 60000; ++i)
        list += u"TIEDOSTO%1.ZIP  12345  Uusi tiedosto numero %1\r\n"_s.arg(i, 5, 10, QChar(u'0'));
    QVERIFY(list.size() > 2'000'000);
    QVERIFY(main_->BuildFolderTree(
        makeSession(u"a.dks"_s, {{0, u"NEWFILES.DAT"_s, u"Uudet tiedostot"_s, list}})));
    click(ui::nodeKey(ui::findNode(main_->folderTree(), u"texts"_s)->child(0)));
    ui::frmPacketText* window = windows_->packetTextWindow();
    QVERIFY(window);
    // The window is shown at once with the first lines; the rest follows between events.
    QVERIFY(window->isFilling());
    // Nothing has run the event loop since the click, so the lines found here were put in by the
    // click itself.
    QVERIFY(window->textBox()->toPlainText().startsWith(u"TIEDOSTO00000.ZIP"_s));
    // This wait runs the event loop, which is what lets the filling go on.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isFilling(), 60000);
    // 60000 line ends leave one empty block after the last of them, hence 60001.
    QCOMPARE(window->textBox()->document()->blockCount(), 60001);
    QVERIFY(window->textBox()->toPlainText().endsWith(u"numero 59999\n"_s));
}

void tst_PacketTextNode::sessionWithoutTextsHasNoNode() {
    QVERIFY(main_->BuildFolderTree(makeSession(u"a.dks"_s, {})));
    QVERIFY(!ui::findNode(main_->folderTree(), u"texts"_s));
}

QTEST_MAIN(tst_PacketTextNode)
#include "tst_PacketTextNode.moc"
