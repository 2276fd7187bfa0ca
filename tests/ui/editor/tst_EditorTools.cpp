/*
 * Drives a real editor window through its find, replace, insert-text-file and attach commands and
 * checks the text, the undo state and the outbox afterwards. Before each data row init() builds a
 * fresh folder, settings file and session, and makeEditor() opens the window under test on them.
 * Dialogs are answered from dialogs_, which also records what was shown, so an answer must be
 * queued before the command that needs it is triggered. Modal find and replace dialogs are worked
 * from a timer set before the command. cleanup() deletes the window first and then what it was
 * built on.
 */
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "compose/FormatCodeExpander.h"
#include "compose/UuDecoder.h"
#include "session/OpenSession.h"
#include "store/ProcessRunner.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "ui/editor/EditorActions.h"
#include "ui/editor/frmEditor.h"
#include "ui/shared/frmFind.h"
#include "ui/shared/frmFindReplace.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

// Always gives the same moment, so that nothing taken from the clock differs between runs.
class FixedClock : public store::Clock {
public:
    QDateTime now() const override {
        return QDateTime(QDate(2026, 12, 15), QTime(9, 30, 12), Qt::UTC);
    }
};

// Number of the area that init() stores; drafts refer to the area by this number, so both must use
// the same one.
constexpr int kGeneral = 1;

// The real encoder, with the window closed while it runs, as the window manager's close button
// or a session being replaced would do during the wait; deletions asked for meanwhile happen.
class ClosingRunner : public store::ProcessRunner {
public:
    // The close comes before the real encoding, so the editor gets it while it is still inside its
    // own attach command and waiting for this call to return.
    store::ProcessResult run(const QString& program, const QStringList& arguments,
                             const QString& workingFolder) override {
        if (window)
            closed = window->close();
        // Carries out pending deleteLater() requests at once. A window that had accepted the close
        // and deletes itself on closing would be gone here, before the encoder's result gets back
        // to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return real.run(program, arguments, workingFolder);
    }

    // Set after the editor is made, because the editor needs the runner first. It turns null if
    // the window is destroyed, and run() then skips the close.
    QPointer<QWidget> window;
    // Starts as true so that a run that never took place fails the test, which expects the close
    // to have been refused.
    bool closed = true;
    store::QtProcessRunner real;
};

} // namespace

// One object serves all rows, so anything a row leaves in the members has to be reset by init() or
// cleanup().
class tst_EditorTools : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void replaceAllSaysHowMany_data();
    void replaceAllSaysHowMany();
    void findDialogBelongsToTheEditor();
    void commandsAreUndoStepsOfTheirOwn_data();
    void commandsAreUndoStepsOfTheirOwn();
    void insertTextFile_data();
    void insertTextFile();
    void attachFile_data();
    void attachFile();
    void closingWhileEncodingWaitsForTheEncoder();

private:
    ui::frmEditor* makeEditor(const QString& body, store::ProcessRunner* runner = nullptr);
    // Opens the replace dialog and lets work use it while it is shown.
    void withReplaceDialog(const std::function<void(ui::frmFindReplace&)>& work);
    QByteArray pictureFile();
    QPlainTextEdit* txtBody() { return editor_->findChild<QPlainTextEdit*>(u"txtBody"_s); }
    QList<store::MessageRecord> outbox();

    // The members below build on one another: the paths come from env_, and the expander is made
    // with the settings. cleanup() takes them down from the last to the first.
    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<session::OpenSession> session_;
    std::unique_ptr<compose::FormatCodeExpander> expander_;
    test::ScriptedDialogs dialogs_;
    FixedClock clock_;
    // Counts calls of the refresh callback handed to the editor. Filing the parts of an attachment
    // in the outbox must cause one call, inserting a block in the text none.
    int refreshes_ = 0;
    // Owned by the fixture and deleted in cleanup(). A raw pointer does not notice a window that
    // deletes itself, so a test where that could happen watches it through a QPointer as well.
    ui::frmEditor* editor_ = nullptr;
};

void tst_EditorTools::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    // Attachments are encoded by the encoder program from the build folder, so its path has to be
    // in the settings before an attach command runs.
    settings_->save(store::settings::UUencode,
                    QStringLiteral(RILO_BINARY_DIR) + u"/src/rilo-uuencode"_s);
    const QString path = env_->path(u"session.dks"_s);
    {
        // The inner block closes this connection before OpenSession opens the same file.
        store::SessionDatabase::create(path);
        store::SessionDatabase db(path);
        store::SessionRecord record;
        record.bbsName = u"Testi BBS"_s;
        record.user = u"Matti Meikäläinen"_s;
        record.format = store::packetformat::Qwk;
        db.saveSession(record);
        db.addArea({0, u"Yleinen"_s, kGeneral, store::areastatus::Qwk});
    }
    session_ = std::make_unique<session::OpenSession>(path);
    // The fixed clock and a callback that always returns 0.0 keep the expander's output the same
    // from run to run.
    expander_ =
        std::make_unique<compose::FormatCodeExpander>(*settings_, clock_, [] { return 0.0; });
    // A new object drops unused answers and recorded messages of the previous row; otherwise the
    // counts checked in the tests would add up.
    dialogs_ = test::ScriptedDialogs();
    refreshes_ = 0;
}

void tst_EditorTools::cleanup() {
    if (editor_) {
        // The window is deleted by hand on the next line, so it must not also ask for its own
        // deletion if it closes on the way.
        editor_->setAttribute(Qt::WA_DeleteOnClose, false);
        delete editor_;
        // Some later row may fail before it makes an editor; cleanup() must then find null here
        // and not delete the old one twice.
        editor_ = nullptr;
    }
    expander_.reset();
    session_.reset();
    settings_.reset();
    env_.reset();
}

// Opens an editor on a draft that does not count as changed. The recipient and subject set here
// are the ones attachFile() expects again in the messages filed for the parts. The null in the
// services stands in the place of the contacts, which these tests do not use.
ui::frmEditor* tst_EditorTools::makeEditor(const QString& body, store::ProcessRunner* runner) {
    ui::EditorServices services{
        *session_, *settings_, dialogs_, nullptr, clock_, *expander_, [this] { ++refreshes_; },
        {},        {},         {}};
    services.processRunner = runner;
    editor_ = new ui::frmEditor(services);
    compose::MessageDraft draft;
    draft.recipient = u"Maija"_s;
    draft.area = kGeneral;
    draft.subject = u"Liite"_s;
    draft.body = body;
    editor_->load(draft);
    return editor_;
}

// Looks up indexes 1 to 20 one by one and skips gaps and other folders. The result is in index
// order, which attachFile() relies on when it expects part 1 first; a test must stay within 20
// messages to see them all.
QList<store::MessageRecord> tst_EditorTools::outbox() {
    QList<store::MessageRecord> result;
    for (qint64 index = 1; index <= 20; ++index) {
        const auto record = session_->database().message(index);
        if (record && record->folder == store::folder::Outbox)
            result.append(*record);
    }
    return result;
}

// The starting text is "kala ja Kala". Ignoring case it has two hits, with matching case one, and
// "hauki" has none; the message has a different wording for each of the three.
void tst_EditorTools::replaceAllSaysHowMany_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");
    // A replacement that holds the word it replaces is not found again.
    QTest::newRow("two") << u"kala"_s << false << u"kalakeitto ja kalakeitto"_s
                         << u"Korvattiin 2 kohtaa."_s;
    QTest::newRow("one") << u"kala"_s << true << u"kalakeitto ja Kala"_s
                         << u"Korvattiin 1 kohta."_s;
    QTest::newRow("none") << u"hauki"_s << false << u"kala ja Kala"_s
                          << u"rilo on lopettanut viestin etsimisen."_s;
}

void tst_EditorTools::replaceAllSaysHowMany() {
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    QFETCH(QString, after);
    QFETCH(QString, message);
    makeEditor(u"kala ja Kala"_s);
    QVERIFY(!editor_->isChanged());
    withReplaceDialog([&](ui::frmFindReplace& dialog) {
        // Checked before the script fills in the find text: Find Next is still off then, while
        // Replace All can already be used.
        QVERIFY(!dialog.cmdFindNext()->isEnabled());
        QVERIFY(dialog.cmdReplaceAll()->isEnabled());
        dialog.txtFind()->setText(find);
        dialog.txtReplace()->setText(u"kalakeitto"_s);
        dialog.chkMatchCase()->setChecked(matchCase);
        dialog.cmdReplaceAll()->click();
    });
    QCOMPARE(txtBody()->toPlainText(), after);
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages[0].text, message);
    QCOMPARE(dialogs_.messages[0].icon, store::Dialogs::Icon::Information);
    QCOMPARE(dialogs_.messages[0].owner, editor_);
    // A row whose expected text equals the starting text replaced nothing, and then neither the
    // changed state nor undo may be on.
    const bool replaced = after != u"kala ja Kala"_s;
    QCOMPARE(editor_->isChanged(), replaced);
    QCOMPARE(editor_->actions().mnuEditUndo->isEnabled(), replaced);
    if (replaced)
        QCOMPARE(editor_->actions().mnuEditUndo->text(), u"Kumoa kirjoitus"_s);
}

// Triggering the command does not return until the modal dialog is closed, so the work is put in a
// zero timer that fires inside the dialog's own event loop. A QVERIFY that fails in here or in
// work marks the test as failed but returns only from that function, not from the test.
void tst_EditorTools::withReplaceDialog(const std::function<void(ui::frmFindReplace&)>& work) {
    // Stays false if no replace dialog is up when the timer fires or if it has another parent, and
    // the last check then fails.
    bool shown = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<ui::frmFindReplace*>(QApplication::activeModalWidget());
        // The dialog belongs to the editor it was opened from.
        if (dialog && dialog->parentWidget() == editor_) {
            shown = true;
            work(*dialog);
            // Lets the trigger() below return.
            dialog->close();
        }
    });
    editor_->actions().mnuEditReplace->trigger();
    QVERIFY(shown);
}

// 2000 bytes running through all 256 values, zero and control codes included. The factor 7 wraps
// around: byte 36 is 252 and byte 37 is 259 - 256 = 3.
QByteArray tst_EditorTools::pictureFile() {
    QByteArray data(2000, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    return data;
}

void tst_EditorTools::findDialogBelongsToTheEditor() {
    makeEditor(u"kala"_s);
    // Stays null when the timer finds no find dialog, so the comparison after the command fails
    // instead of passing by chance.
    QWidget* parent = nullptr;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<ui::frmFind*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        parent = dialog->parentWidget();
        // A word the text does not hold, so the search ends in a message; its owner has to be the
        // editor, not the find dialog on top of it.
        dialog->txtFind()->setText(u"hauki"_s);
        dialog->cmdFind()->click();
        dialog->close();
    });
    editor_->actions().mnuEditFind->trigger();
    QCOMPARE(parent, editor_);
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages[0].owner, editor_);
}

void tst_EditorTools::commandsAreUndoStepsOfTheirOwn_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after");
    QTest::newRow("replace") << u"replace"_s << u"kala ja Kala, hauki"_s;
    QTest::newRow("replace all") << u"replace all"_s << u"hauki ja hauki, hauki"_s;
    QTest::newRow("insert text file") << u"text file"_s << u"kala ja Kala, kalaTEKSTI"_s;
    // The expected text is left empty because the encoded block is not written out here; the test
    // reads it from the editor after the command.
    QTest::newRow("one-part attachment") << u"attach"_s << QString();
}

// Each command's change is taken back alone: the typing before it stays, and redo brings the
// change back.
void tst_EditorTools::commandsAreUndoStepsOfTheirOwn() {
    QFETCH(QString, command);
    QFETCH(QString, after);
    QVERIFY(test::writeFile(env_->path(u"a.txt"_s), "TEKSTI"));
    QVERIFY(test::writeFile(env_->path(u"kuva.gif"_s), pictureFile()));
    makeEditor(u"kala ja Kala"_s);
    QPlainTextEdit* body = txtBody();
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    // This typing is an undo step of its own just before the command. If the command were merged
    // into it, undoing would also take ", kala" away.
    QTest::keyClicks(body, u", kala"_s);
    const QString typed = u"kala ja Kala, kala"_s;
    QCOMPARE(body->toPlainText(), typed);

    if (command == u"replace") {
        // The last word is selected: Replace changes it alone.
        QTextCursor cursor = body->textCursor();
        cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        body->setTextCursor(cursor);
        // The find box is left as the dialog opened it: the word to replace comes from the
        // selection made above.
        withReplaceDialog([](ui::frmFindReplace& dialog) {
            dialog.txtReplace()->setText(u"hauki"_s);
            dialog.cmdReplace()->click();
        });
    } else if (command == u"replace all") {
        withReplaceDialog([](ui::frmFindReplace& dialog) {
            dialog.txtFind()->setText(u"kala"_s);
            dialog.txtReplace()->setText(u"hauki"_s);
            // With case ignored "Kala" is hit too, which makes three replacements in "kala ja
            // Kala, kala".
            dialog.chkMatchCase()->setChecked(false);
            dialog.cmdReplaceAll()->click();
        });
    } else if (command == u"text file") {
        dialogs_.fileAnswers.append(env_->path(u"a.txt"_s));
        editor_->actions().mnuInsertTextFile->trigger();
    } else {
        // Large enough for the 2000-byte picture to stay in one part, which goes into the text
        // rather than to the outbox.
        settings_->save(store::settings::AttachmentSize, 1000);
        dialogs_.fileAnswers.append(env_->path(u"kuva.gif"_s));
        editor_->actions().mnuInsertAttachment->trigger();
        // The typed text has no line break at its end, so one is put before the block.
        QVERIFY(body->toPlainText().startsWith(typed + u"\nbegin 644 kuva.gif\n"_s));
        after = body->toPlainText();
    }
    QCOMPARE(body->toPlainText(), after);
    QAction* undo = editor_->actions().mnuEditUndo;
    QAction* redo = editor_->actions().mnuEditRedo;
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    undo->trigger();
    QCOMPARE(body->toPlainText(), typed);
    QVERIFY(redo->isEnabled());
    // Undo goes back one step only: the typing is still in the text but can no longer be taken
    // back.
    QCOMPARE(undo->text(), u"Ei voi kumota"_s);
    redo->trigger();
    QCOMPARE(body->toPlainText(), after);
    QVERIFY(!redo->isEnabled());
    // The step redone can be undone again; typing afterwards is a step of its own.
    QVERIFY(undo->isEnabled());
    // Undoing this must remove "!" alone and leave the command's change that redo just brought
    // back.
    QTest::keyClicks(body, u"!"_s);
    undo->trigger();
    QCOMPARE(body->toPlainText(), after);
    QVERIFY(editor_->isChanged());
}

// Both rows read the same three bytes, and the chosen filter decides the character set. 0x84 and
// 0x94 are low and high quotation marks in Windows-1252 but "ä" and "ö" in the MS-DOS code pages.
void tst_EditorTools::insertTextFile_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("text file") << u"Tekstitiedostot (*.txt)"_s << u"\u201ej\u201d"_s;
    QTest::newRow("MS-DOS text file") << u"MS-DOS-tekstitiedostot (*.txt)"_s << u"äjö"_s;
}

void tst_EditorTools::insertTextFile() {
    QFETCH(QString, filter);
    QFETCH(QString, inserted);
    QVERIFY(test::writeFile(env_->path(u"a.txt"_s), "\x84j\x94"));
    makeEditor(u"alkuloppu"_s);
    QTextCursor cursor = txtBody()->textCursor();
    // Between "alku" and "loppu", to show that the file goes in at the caret.
    cursor.setPosition(4);
    txtBody()->setTextCursor(cursor);
    dialogs_.fileAnswers.append(env_->path(u"a.txt"_s));
    dialogs_.filterAnswers.append(filter);
    editor_->actions().mnuInsertTextFile->trigger();
    QCOMPARE(dialogs_.fileRequests[0].title, u"Valitse tekstitiedosto"_s);
    QCOMPARE(dialogs_.fileOwners[0], editor_);
    QCOMPARE(txtBody()->toPlainText(), u"alku"_s + inserted + u"loppu"_s);
    QVERIFY(editor_->isChanged());

    // A file that does not exist: one message naming it is expected. As it is the only message,
    // the first insertion gave none.
    dialogs_.fileAnswers.append(env_->path(u"puuttuu.txt"_s));
    editor_->actions().mnuInsertTextFile->trigger();
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(dialogs_.messages[0].text.contains(u"puuttuu.txt"_s));
}

// Zero in the last column means that the block goes into the text; otherwise it is the number of
// messages filed, with the text left alone. The file is the same in all rows, and only the size
// setting splits it.
void tst_EditorTools::attachFile_data() {
    QTest::addColumn<int>("attachmentSize");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("messages");
    // The caret stands inside a word: the block still goes to the end, on lines of its own.
    QTest::newRow("one part after a text without a final line break")
        << 1000 << u"Tässä karjalanpiirakka"_s << 0;
    QTest::newRow("one part after a final line break") << 1000 << u"Tässä kuva:\r\n"_s << 0;
    QTest::newRow("one part in an empty text") << 1000 << QString() << 0;
    QTest::newRow("three parts in the outbox") << 50 << u"Tässä kuva:\r\n"_s << 3;
}

void tst_EditorTools::attachFile() {
    QFETCH(int, attachmentSize);
    QFETCH(QString, body);
    QFETCH(int, messages);
    settings_->save(store::settings::AttachmentSize, attachmentSize);
    QByteArray data(100 * 1024, Qt::Uninitialized);
    // The added i >> 8 makes neighbouring 256-byte stretches differ: byte 0 is 0, while byte 256
    // is 3328 + 1, which wraps to 1. A lost or swapped stretch would show when the decoded data is
    // compared.
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 13 + (i >> 8));
    QVERIFY(test::writeFile(env_->path(u"kuva.gif"_s), data));
    makeEditor(body);
    // The text box gives its text with plain \n, so the draft's \r\n is converted before
    // comparing.
    QString shown = body;
    shown.replace(u"\r\n"_s, u"\n"_s);
    // Position 8 lies inside "karjalanpiirakka", after the six characters of "Tässä ". The empty
    // text has no such position, so the caret is at 0 there.
    const int caret = std::min<int>(8, int(shown.size()));
    QTextCursor cursor = txtBody()->textCursor();
    cursor.setPosition(caret);
    txtBody()->setTextCursor(cursor);
    dialogs_.fileAnswers.append(env_->path(u"kuva.gif"_s));
    editor_->actions().mnuInsertAttachment->trigger();

    QCOMPARE(dialogs_.fileOwners[0], editor_);
    const QList<store::MessageRecord> filed = outbox();
    QCOMPARE(filed.size(), messages);
    if (messages == 0) {
        const QString text = txtBody()->toPlainText();
        // A line break is added only when the text is not empty and does not already end with one.
        const QString opening = shown.isEmpty() || shown.endsWith(u'\n') ? shown : shown + u'\n';
        QVERIFY(text.startsWith(opening + u"begin 644 kuva.gif\n"_s));
        QVERIFY(text.endsWith(u"\nend\n"_s));
        // The block must not move the caret, not even in the empty text, where the caret stands
        // exactly where the block goes in.
        QCOMPARE(txtBody()->textCursor().position(), caret);
        QVERIFY(dialogs_.messages.isEmpty());
        QCOMPARE(refreshes_, 0);
        // What the BBS gets decodes back to the file.
        const QList<compose::DecodedAttachment> found =
            compose::UuDecoder::decode(editor_->outgoingMessage().body.toLatin1());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].name, u"kuva.gif"_s);
        QCOMPARE(found[0].data, data);

        // Listed above the text, and removed as a whole: the text is as it was before.
        auto* label = editor_->findChild<QLabel*>(u"lblAttachment"_s);
        QVERIFY(label);
        QCOMPARE(label->text(), u"Liite: kuva.gif, 100 kt, 1 osa"_s);
        QVERIFY(!editor_->findChild<QWidget*>(u"attachmentBar"_s)->isHidden());
        editor_->findChild<QToolButton*>(u"cmdRemoveAttachment"_s)->click();
        // The line break that was added before the block goes away with it.
        QCOMPARE(txtBody()->toPlainText(), shown);
        QVERIFY(!editor_->findChild<QLabel*>(u"lblAttachment"_s));
        QVERIFY(editor_->findChild<QWidget*>(u"attachmentBar"_s)->isHidden());
        // Taking the removal back brings the block and its line back.
        editor_->actions().mnuEditUndo->trigger();
        QCOMPARE(txtBody()->toPlainText(), text);
        QVERIFY(editor_->findChild<QLabel*>(u"lblAttachment"_s));
        return;
    }
    // From here on the attachment was split: nothing is inserted or listed in the editor, and the
    // user gets one message.
    QVERIFY(!editor_->findChild<QLabel*>(u"lblAttachment"_s));
    QCOMPARE(txtBody()->toPlainText(), shown);
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(refreshes_, 1);
    // Parts are counted from 1, so filed[0] has to begin with "section 1 of 3".
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(filed[n].subj, u"Liite"_s);
        QCOMPARE(filed[n].to, u"Maija"_s);
        QVERIFY(filed[n].body.startsWith(u"section %1 of 3 of file kuva.gif\r\n"_s.arg(n + 1)));
    }
}

void tst_EditorTools::closingWhileEncodingWaitsForTheEncoder() {
    QVERIFY(test::writeFile(env_->path(u"muistio.txt"_s), QByteArray(3000, 'x')));
    ClosingRunner runner;
    makeEditor(u"Liitteenä muistio.\r\n"_s, &runner);
    // Makes an accepted close destroy the window, so that closing too early would be seen in the
    // QPointer below.
    editor_->setAttribute(Qt::WA_DeleteOnClose, true);
    editor_->show();
    runner.window = editor_;
    const QPointer<ui::frmEditor> editor = editor_;
    dialogs_.fileAnswers.append(env_->path(u"muistio.txt"_s));
    editor_->actions().mnuInsertAttachment->trigger();

    // The close waited: the block is in the text of a window still there.
    QVERIFY(!runner.closed);
    QVERIFY(editor);
    QVERIFY(txtBody()->toPlainText().contains(u"begin 644 muistio.txt\n"_s));
    // Then the close asked for goes on as any close does: the changed message is asked about.
    dialogs_.answers = {store::Dialogs::Answer::Cancel};
    // Runs the event loop until the postponed close has asked its question.
    QTRY_COMPARE(dialogs_.questions.size(), 1);
    QVERIFY(editor);
    QVERIFY(editor_->isVisible());
}

QTEST_MAIN(tst_EditorTools)
#include "tst_EditorTools.moc"
