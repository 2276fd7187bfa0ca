/*
 * Checks the message editor window from opening to storing: how its lists are filled, what it
 * refuses to send, when closing asks a question, and what ends up in the outbox. Each test makes
 * one or more editors with makeEditor(), loads a draft or an outbox message, and works the window
 * through its actions and named input boxes. The editor reports through dialogs_, refreshes_ and
 * the session database, and the tests read the results there. Answers to questions, and the
 * recipient picker, have to be set up before the step that uses them. Windows that close delete
 * themselves later, so tests call deleteClosed() before they look at what is left.
 */
#include "MenuKeys.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "compose/FormatCodeExpander.h"
#include "session/OpenSession.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "ui/contacts/frmContacts.h"
#include "ui/editor/EditorActions.h"
#include "ui/editor/frmEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;
using Answer = store::Dialogs::Answer;
using Icon = store::Dialogs::Icon;

// Lets the enum be a column type in the test data; the macro has to stand outside all namespaces.
Q_DECLARE_METATYPE(rilo::store::Dialogs::Answer)

namespace {

// The time has 12 seconds in it on purpose of comparison: a message sent at 9:30:12 is expected to
// be stored with 9:30.
class FixedClock : public store::Clock {
public:
    QDateTime now() const override {
        return QDateTime(QDate(2026, 12, 15), QTime(9, 30, 12), Qt::UTC);
    }
};

// Areas of the fixture session, in table order.
constexpr int kReadOnly = 9;
// These numbers are what drafts and stored messages hold. They are not positions in the area box:
// the read-only area is left out there, so "Yleinen" with number 1 is at index 0 and "Yksityiset"
// with number 2 at index 1.
constexpr int kGeneral = 1;
constexpr int kPrivateOnly = 2;
constexpr int kPublicOnly = 3;
constexpr int kAliases = 4;

// The apostrophe goes through every save and load of the user's name, where a quote character must
// survive.
const QString kUser = u"Matti O'Neill"_s;
// What sending adds after the body, with the format codes already expanded. A message opened from
// the outbox and saved again must still end with it exactly once.
const QString kFormatTail = u"\r\n\r\n___rilo 1.0.0 [qwk]\r\n..."_s;

} // namespace

class tst_frmEditor : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loadingFillsTheLists();
    void menusHaveUniqueKeys();
    void untouchedNewMessageClosesWithoutQuestion();
    void replyOpensFilledAndAsksOnClose();
    void sendChecks_data();
    void sendChecks();
    void yesWithEmptySubjectKeepsTheWindowOpen();
    void closeQuestion_data();
    void closeQuestion();
    void pickerAndMessagesBelongToTheEditor();
    void sendStoresExpandedFormatAndReeditStoresBodyUnchanged();
    void sharedAreaNameGoesByNumber();
    void privateMarkFollowsTheArea();
    void areaWithoutAliasesPutsTheUserBack();
    void updateOfAGoneRecordOffersANewMessage();
    void undoCaptions();
    void shortcutsReachTheWindowsCommands();
    void typingReplacesThePrefilledEverybody();
    void subjectLimitAppliesToTyping();
    void rot13TwiceRestoresTheText();
    void newAndForwardAskForOtherWindows();

private:
    ui::frmEditor* makeEditor();
    void fill(ui::frmEditor* editor, const QString& from, const QString& to, int areaIndex,
              const QString& subject, const QString& body);
    QList<store::MessageRecord> outbox();
    // Finds a box by object name and type and gives null when there is none. Callers use the
    // result directly, so a renamed box ends the test with a crash rather than a failed check.
    template <typename T> static T* child(ui::frmEditor* editor, const char* name) {
        return editor->findChild<T*>(QString::fromLatin1(name));
    }
    // Test functions do not return to the event loop, so windows waiting for deletion are removed
    // here by hand.
    static void deleteClosed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<session::OpenSession> session_;
    std::unique_ptr<store::ContactsDatabase> contacts_;
    std::unique_ptr<compose::FormatCodeExpander> expander_;
    test::ScriptedDialogs dialogs_;
    FixedClock clock_;
    int refreshes_ = 0;
    // Editors may delete themselves after closing; the QPointer then turns null and cleanup()
    // passes over them.
    QList<QPointer<ui::frmEditor>> editors_;
    // Copied into the services when an editor is made, so it must be set before makeEditor(); a
    // later change does not reach that editor.
    std::function<void(ui::frmContacts&)> runPicker_;
};

void tst_frmEditor::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    // Together with the user's own name these two make three entries in the sender box.
    settings_->save(store::settings::Aliases, u"Alias Yksi\r\nAlias Kaksi"_s);
    const QString path = env_->path(u"session.dks"_s);
    {
        using namespace store;
        SessionDatabase::create(path);
        // Closed at the end of the block, before OpenSession opens the same file.
        SessionDatabase db(path);
        SessionRecord record;
        record.bbsName = u"Testi BBS"_s;
        record.user = kUser;
        record.format = packetformat::Qwk;
        db.saveSession(record);
        // Three of the areas each lack one of the bits 1, 2 and 4, and the tests expect a
        // different result for each. Without 1 the area is missing from the area box, without 2
        // the private mark is forced on, and without 4 it is forced off.
        db.addArea({0, u"Vain luku"_s, kReadOnly, 2 | 4 | 64});
        db.addArea({0, u"Yleinen"_s, kGeneral, areastatus::Qwk});
        db.addArea({0, u"Yksityiset"_s, kPrivateOnly, 1 | 4 | 64});
        db.addArea({0, u"Julkiset"_s, kPublicOnly, 1 | 2 | 64});
        db.addArea({0, u"Aliakset"_s, kAliases, areastatus::Qwk | areastatus::AliasAllowed});
    }
    session_ = std::make_unique<session::OpenSession>(path);
    contacts_ = std::make_unique<store::ContactsDatabase>(env_->path(u"rilo.pbk"_s));
    // Two contacts belong to the session's BBS, one of them with the name in lower case, and the
    // third to another BBS. The recipient box must offer the first two, sorted, so that "Aapo"
    // comes before "Zorro" although it was added later.
    contacts_->addPersonFromMessage(u"Zorro"_s, u"Testi BBS"_s);
    contacts_->addPersonFromMessage(u"Aapo"_s, u"testi bbs"_s);
    contacts_->addPersonFromMessage(u"Muualla"_s, u"Toinen"_s);
    expander_ =
        std::make_unique<compose::FormatCodeExpander>(*settings_, clock_, [] { return 0.0; });
    dialogs_ = test::ScriptedDialogs();
    refreshes_ = 0;
    // A picker left from an earlier test would refer to local variables of a function that has
    // returned.
    runPicker_ = {};
}

// Deletes the editors that are still open before the objects they were given. Tests that failed
// halfway leave windows behind too, so this cannot rely on a test having closed its own.
void tst_frmEditor::cleanup() {
    for (const QPointer<ui::frmEditor>& editor : editors_) {
        if (editor) {
            // The window is deleted right here, so a close on the way must not request a second
            // deletion.
            editor->setAttribute(Qt::WA_DeleteOnClose, false);
            delete editor.data();
        }
    }
    editors_.clear();
    expander_.reset();
    contacts_.reset();
    session_.reset();
    settings_.reset();
    env_.reset();
}

// Makes an editor that is not yet loaded or shown. The pointer is good until the window closes and
// deletes itself; a test that needs to know whether that happened keeps a QPointer.
ui::frmEditor* tst_frmEditor::makeEditor() {
    ui::EditorServices services{*session_,
                                *settings_,
                                dialogs_,
                                contacts_.get(),
                                clock_,
                                *expander_,
                                [this] { ++refreshes_; },
                                {},
                                {},
                                {}};
    services.runRecipientPicker = runPicker_;
    auto* editor = new ui::frmEditor(services);
    editors_.append(editor);
    return editor;
}

// Sets the boxes from the sender down. Choosing another area can put the user's name back as
// sender, so a caller that wants a different sender has to choose the area before calling this;
// setting the same index again then changes nothing. An area index of -1 means no area.
void tst_frmEditor::fill(ui::frmEditor* editor, const QString& from, const QString& to,
                         int areaIndex, const QString& subject, const QString& body) {
    child<QComboBox>(editor, "comFrom")->setEditText(from);
    child<QComboBox>(editor, "comTo")->setEditText(to);
    child<QComboBox>(editor, "comArea")->setCurrentIndex(areaIndex);
    child<QLineEdit>(editor, "txtSubj")->setText(subject);
    child<QPlainTextEdit>(editor, "txtBody")->setPlainText(body);
}

QList<store::MessageRecord> tst_frmEditor::outbox() {
    QList<store::MessageRecord> result;
    // There is no query by folder here: indexes 1 to 20 are tried in turn, which is enough for the
    // few messages a test stores.
    for (qint64 index = 1; index <= 20; ++index) {
        const auto record = session_->database().message(index);
        if (record && record->folder == store::folder::Outbox)
            result.append(*record);
    }
    return result;
}

// Looks at an editor that has had no draft loaded, so everything found here was filled in when the
// window was made.
void tst_frmEditor::loadingFillsTheLists() {
    ui::frmEditor* editor = makeEditor();
    auto* from = child<QComboBox>(editor, "comFrom");
    QCOMPARE(from->count(), 3);
    QCOMPARE(from->currentText(), kUser);
    QCOMPARE(from->itemText(2), u"Alias Kaksi"_s);
    auto* to = child<QComboBox>(editor, "comTo");
    QCOMPARE(to->count(), 2);
    QCOMPARE(to->itemText(0), u"Aapo"_s);
    QCOMPARE(to->itemText(1), u"Zorro"_s);
    QCOMPARE(to->currentText(), QString());
    auto* area = child<QComboBox>(editor, "comArea");
    // Five areas are in the session; the read-only one is not offered.
    QCOMPARE(area->count(), 4);
    QCOMPARE(area->itemText(0), u"Yleinen"_s);
    // No area is chosen until a draft names one or the user picks one.
    QCOMPARE(area->currentIndex(), -1);
    QCOMPARE(editor->windowTitle(), u"Uusi viesti"_s);
    QCOMPARE(editor->actions().mnuEditUndo->text(), u"Ei voi kumota"_s);
    QVERIFY(!editor->actions().mnuEditUndo->isEnabled());
    QVERIFY(editor->actions().mnuToolsRecipients->isEnabled());
    QVERIFY(!editor->isChanged());
}

// A prefilled recipient and area alone do not count as a change, so closing asks nothing, stores
// no message, and the window goes away.
void tst_frmEditor::untouchedNewMessageClosesWithoutQuestion() {
    ui::frmEditor* editor = makeEditor();
    compose::MessageDraft draft;
    draft.recipient = u"(kaikki)"_s;
    draft.area = kGeneral;
    editor->load(draft);
    QVERIFY(editor->isVisible());
    QCOMPARE(child<QComboBox>(editor, "comArea")->currentText(), u"Yleinen"_s);
    QCOMPARE(child<QComboBox>(editor, "comTo")->currentText(), u"(kaikki)"_s);
    QVERIFY(!editor->isChanged());

    // The window deletes itself after closing, so only a QPointer can tell that it is gone.
    QPointer<ui::frmEditor> watch(editor);
    QVERIFY(editor->close());
    deleteClosed();
    QVERIFY(watch.isNull());
    QVERIFY(dialogs_.questions.isEmpty());
    QVERIFY(outbox().isEmpty());
    // Closing in the normal state stores the placement.
    QCOMPARE(settings_->get(u"Custom Settings"_s, u"EditorWindowState"_s, u"x"_s), u"0"_s);
}

void tst_frmEditor::replyOpensFilledAndAsksOnClose() {
    ui::frmEditor* editor = makeEditor();
    compose::MessageDraft draft;
    draft.recipient = u"Maija"_s;
    draft.area = kPrivateOnly;
    draft.subject = u"Vs: Kysymys"_s;
    draft.body = u"> Ensimmäinen\r\n> Toinen\r\n"_s;
    draft.reference = u"321"_s;
    // A reply counts as changed from the start. Closing would still not ask unless the user had
    // done something to it, which is why text is added further down before the window is closed.
    draft.changed = true;
    editor->load(draft);

    QCOMPARE(child<QComboBox>(editor, "comTo")->currentText(), u"Maija"_s);
    QCOMPARE(child<QComboBox>(editor, "comArea")->currentText(), u"Yksityiset"_s);
    QCOMPARE(child<QLineEdit>(editor, "txtSubj")->text(), u"Vs: Kysymys"_s);
    QCOMPARE(child<QPlainTextEdit>(editor, "txtBody")->toPlainText(),
             u"> Ensimmäinen\n> Toinen\n"_s);
    QCOMPARE(child<QLineEdit>(editor, "txtRef")->text(), u"321"_s);
    QCOMPARE(editor->windowTitle(), u"Vs: Kysymys - Testi BBS"_s);
    // focusWidget() gives the box that has the focus within the window, whether or not the window
    // itself is active.
    QCOMPARE(editor->focusWidget(), child<QComboBox>(editor, "comTo"));
    QVERIFY(editor->isChanged());

    child<QPlainTextEdit>(editor, "txtBody")->appendPlainText(u"Vastaus"_s);
    // With Cancel the close is refused and the window stays, so the same editor can be closed
    // again below with another answer.
    dialogs_.answers = {Answer::Cancel};
    QVERIFY(!editor->close());
    QCOMPARE(dialogs_.questions.size(), 1);
    QCOMPARE(dialogs_.questions.at(0).text,
             u"Haluatko tallentaa tähän viestiin tehdyt muutokset?"_s);
    QCOMPARE(dialogs_.questions.at(0).icon, Icon::Exclamation);
    QCOMPARE(dialogs_.questions.at(0).owner, editor);

    dialogs_.answers = {Answer::No};
    QVERIFY(editor->close());
    QVERIFY(outbox().isEmpty());
}

// Each row leaves one field unusable and fills the others, so the message can only come from the
// check for that field. The last two columns name the box that must get the focus and the text
// shown.
void tst_frmEditor::sendChecks_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    // The sender box is editable only in an area that allows aliases (index 3).
    QTest::newRow("sender") << QString() << u"A"_s << 3 << u"S"_s << u"B"_s << u"comFrom"_s
                            << u"Anna viestin lähettäjä."_s;
    QTest::newRow("recipient") << kUser << QString() << 0 << u"S"_s << u"B"_s << u"comTo"_s
                               << u"Anna viestin vastaanottaja."_s;
    QTest::newRow("area") << kUser << u"A"_s << -1 << u"S"_s << u"B"_s << u"comArea"_s
                          << u"Valitse alue, johon viesti kirjoitetaan."_s;
    QTest::newRow("subject") << kUser << u"A"_s << 0 << QString() << u"B"_s << u"txtSubj"_s
                             << u"Anna viestin aihe."_s;
    // The subject is a single space, which is accepted as a subject; the empty body is then what
    // stops the message.
    QTest::newRow("body") << kUser << u"A"_s << 0 << u" "_s << QString() << u"txtBody"_s
                          << u"Et voi lähettää tyhjää viestiä."_s;
}

void tst_frmEditor::sendChecks() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, area);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QString, field);
    QFETCH(QString, message);
    ui::frmEditor* editor = makeEditor();
    // An empty draft shows the window with nothing chosen or filled in.
    editor->load({});
    // The area goes first: choosing it may put the user's name back as the sender.
    child<QComboBox>(editor, "comArea")->setCurrentIndex(area);
    fill(editor, from, to, area, subject, body);
    editor->actions().mnuFileSend->trigger();

    QVERIFY(editor->isVisible());
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages.at(0).text, message);
    // In a combo box the focus may be on the line edit inside it, which has another object name,
    // so the parent is compared as well.
    QWidget* focused = editor->focusWidget();
    QVERIFY(focused);
    const bool inField =
        focused->objectName() == field ||
        (focused->parentWidget() && focused->parentWidget()->objectName() == field);
    QVERIFY2(inField, qPrintable(focused->objectName()));
    QVERIFY(outbox().isEmpty());
    QCOMPARE(refreshes_, 0);
}

// Saving from the close question goes through the same checks as sending. When a check refuses the
// message, the close is refused too and the text is not lost.
void tst_frmEditor::yesWithEmptySubjectKeepsTheWindowOpen() {
    ui::frmEditor* editor = makeEditor();
    compose::MessageDraft draft;
    draft.recipient = u"Maija"_s;
    draft.area = kGeneral;
    draft.body = u"Teksti"_s;
    draft.changed = true;
    editor->load(draft);
    child<QPlainTextEdit>(editor, "txtBody")->appendPlainText(u"Lisää"_s);
    dialogs_.answers = {Answer::Yes};
    QVERIFY(!editor->close());
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages.at(0).text, u"Anna viestin aihe."_s);
    QVERIFY(editor->isChanged());
    QVERIFY(outbox().isEmpty());
}

// The edit column can hold two steps in one value: "text, no subject" starts with "text", so
// something is typed, and ends with "no subject", so the subject is then emptied. The preferred
// column is the answer the question must offer first, and it is not looked at in rows that ask
// nothing.
void tst_frmEditor::closeQuestion_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<Answer>("preferred");
    QTest::newRow("untouched reply") << u"reply"_s << QString() << false << Answer::No;
    QTest::newRow("untouched forward") << u"forward"_s << QString() << false << Answer::No;
    QTest::newRow("reply with text typed and taken back")
        << u"reply"_s << u"undone"_s << false << Answer::No;
    QTest::newRow("reply with the user's text") << u"reply"_s << u"text"_s << true << Answer::Yes;
    // The message did change, so closing asks, but what is left is only quoted text and saving is
    // not the preferred answer.
    QTest::newRow("reply with a quote line removed only")
        << u"reply"_s << u"cut quote"_s << true << Answer::No;
    QTest::newRow("reply with text but the subject emptied")
        << u"reply"_s << u"text, no subject"_s << true << Answer::No;
    QTest::newRow("reply with text but no recipient")
        << u"reply"_s << u"text, no recipient"_s << true << Answer::No;
    QTest::newRow("new message with text but no subject")
        << u"new"_s << u"text"_s << true << Answer::No;
    QTest::newRow("new message given only a subject")
        << u"new"_s << u"subject"_s << true << Answer::No;
    // The stored message already has a recipient, an area and a body, so with a new subject it
    // could go as it is and Yes is preferred.
    QTest::newRow("message from the outbox with a new subject")
        << u"outbox"_s << u"subject"_s << true << Answer::Yes;
}

// Closing asks only about a message the user changed; Enter saves it only when it could go.
void tst_frmEditor::closeQuestion() {
    QFETCH(QString, kind);
    QFETCH(QString, edit);
    QFETCH(bool, asks);
    QFETCH(Answer, preferred);
    ui::frmEditor* editor = makeEditor();
    // An outbox message has to exist in the database before the editor can open it by index. The
    // other kinds are loaded from a draft, and a forwarded message uses the same draft as a reply.
    if (kind == u"outbox") {
        store::MessageRecord record;
        record.folder = store::folder::Outbox;
        record.status = 1;
        record.area = kGeneral;
        record.subj = u"Vanha"_s;
        record.from = kUser;
        record.to = u"Maija"_s;
        // Carries the tail that sending adds, as a message stored by the editor does.
        record.body = u"Oma teksti"_s + kFormatTail;
        QVERIFY(editor->EditOutboxMessage(session_->database().addMessage(record)));
    } else {
        compose::MessageDraft draft;
        draft.recipient = kind == u"new" ? u"(kaikki)"_s : u"Maija"_s;
        draft.area = kGeneral;
        if (kind != u"new") {
            draft.subject = u"Vs: Kysymys"_s;
            draft.body = u"> Ensimmäinen\r\n> Toinen\r\n"_s;
            draft.changed = true;
        }
        editor->load(draft);
    }
    auto* body = child<QPlainTextEdit>(editor, "txtBody");
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    if (edit.startsWith(u"text") || edit == u"undone")
        QTest::keyClicks(body, u"Samaa mielta."_s);
    if (edit == u"undone")
        editor->actions().mnuEditUndo->trigger();
    if (edit == u"cut quote") {
        // Moving from the start of the first line to the start of the second selects the first
        // quoted line with its line break, and the cut removes just that.
        body->moveCursor(QTextCursor::Start);
        body->moveCursor(QTextCursor::Down, QTextCursor::KeepAnchor);
        editor->actions().mnuEditCut->trigger();
    }
    if (edit.endsWith(u"no subject"))
        child<QLineEdit>(editor, "txtSubj")->clear();
    if (edit.endsWith(u"no recipient"))
        child<QComboBox>(editor, "comTo")->setEditText(QString());
    if (edit == u"subject")
        child<QLineEdit>(editor, "txtSubj")->setText(u"Uusi aihe"_s);

    // Queued for all rows; in rows where no question comes it is left unused and dropped by the
    // next init(). The number of questions is what tells whether the editor asked.
    dialogs_.answers = {Answer::No};
    QVERIFY(editor->close());
    QCOMPARE(dialogs_.questions.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(dialogs_.questions.at(0).preferred, preferred);
        QCOMPARE(dialogs_.questions.at(0).owner, editor);
    }
    // Nothing new is saved, whatever was asked.
    QCOMPARE(outbox().size(), kind == u"outbox" ? 1 : 0);
    QCOMPARE(refreshes_, 0);
}

void tst_frmEditor::pickerAndMessagesBelongToTheEditor() {
    QWidget* pickerParent = nullptr;
    // Set before makeEditor(), which copies it. It takes the place of showing the picker and only
    // notes the parent.
    runPicker_ = [&](ui::frmContacts& picker) { pickerParent = picker.parentWidget(); };
    ui::frmEditor* editor = makeEditor();
    editor->load({u"(kaikki)"_s, kGeneral, QString(), QString(), QString(), false});
    editor->actions().mnuToolsRecipients->trigger();
    QCOMPARE(pickerParent, editor);

    // The subject is empty, so sending stops with a message, whose owner can then be checked.
    editor->actions().mnuFileSend->trigger();
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages.at(0).owner, editor);

    // This name is not among the contacts, so checking the names leads to a question.
    child<QComboBox>(editor, "comTo")->setEditText(u"Uusi Nimi"_s);
    editor->actions().mnuToolsCheckNames->trigger();
    QCOMPARE(dialogs_.questions.size(), 1);
    QCOMPARE(dialogs_.questions.at(0).owner, editor);
}

// Follows one message through its life: sent, opened again from the outbox, changed and saved, and
// finally moved to another folder, where it can no longer be opened. The body and its tail must be
// the same after the second save as after the first.
void tst_frmEditor::sendStoresExpandedFormatAndReeditStoresBodyUnchanged() {
    ui::frmEditor* editor = makeEditor();
    editor->load({u"(kaikki)"_s, kGeneral, QString(), QString(), QString(), false});
    child<QLineEdit>(editor, "txtSubj")->setText(u"Tervehdys"_s);
    // A code typed in the body is the user's own text and must be stored as typed; only the codes
    // in the added tail are expanded.
    child<QPlainTextEdit>(editor, "txtBody")->setPlainText(u"Hei @DATE@\nkaikille"_s);
    editor->actions().mnuMsgReceipt->trigger();
    QPointer<ui::frmEditor> watch(editor);
    editor->actions().mnuFileSend->trigger();
    deleteClosed();
    QVERIFY(watch.isNull());
    QCOMPARE(refreshes_, 1);
    QVERIFY(dialogs_.messages.isEmpty());

    QList<store::MessageRecord> stored = outbox();
    QCOMPARE(stored.size(), 1);
    // A copy, because stored is filled anew after the second save and the two are compared.
    const store::MessageRecord first = stored.at(0);
    QCOMPARE(first.body, u"Hei @DATE@\r\nkaikille"_s + kFormatTail);
    // The 64 must still be there after the second save, while the 1 becomes 2 when the message
    // moves to the private-only area.
    QCOMPARE(first.status, 64 + 1);
    QCOMPARE(first.area, kGeneral);
    QCOMPARE(first.from, kUser);
    // The clock says 9:30:12; the seconds are dropped.
    QCOMPARE(first.date, QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC));

    ui::frmEditor* again = makeEditor();
    QVERIFY(again->EditOutboxMessage(first.index));
    // The send command changes its caption for a message that already exists, since it then
    // updates the record in place.
    QCOMPARE(again->actions().mnuFileSend->text(), u"&Tallenna muutokset"_s);
    QVERIFY(again->actions().mnuMsgReceipt->isChecked());
    QCOMPARE(child<QComboBox>(again, "comArea")->currentText(), u"Yleinen"_s);
    QCOMPARE(child<QLineEdit>(again, "txtIndex")->text(), QString::number(first.index));
    QCOMPARE(again->focusWidget(), child<QPlainTextEdit>(again, "txtBody"));
    QVERIFY(!again->isChanged());
    child<QLineEdit>(again, "txtSubj")->setText(u"Uusi aihe"_s);
    // Index 1 in the box is "Yksityiset", area number 2.
    child<QComboBox>(again, "comArea")->setCurrentIndex(1);
    again->actions().mnuFileSend->trigger();
    deleteClosed();

    stored = outbox();
    // Still one message: saving changed the record and did not add another.
    QCOMPARE(stored.size(), 1);
    // The tail was not added a second time.
    QCOMPARE(stored.at(0).body, first.body);
    QCOMPARE(stored.at(0).subj, u"Uusi aihe"_s);
    QCOMPARE(stored.at(0).area, kPrivateOnly);
    QCOMPARE(stored.at(0).status, 64 + 2);
    QCOMPARE(stored.at(0).date, first.date);
    QCOMPARE(refreshes_, 2);

    // A message that is gone from the outbox cannot be opened.
    store::MessageRecord sent = stored.at(0);
    // Moves the message out of the outbox directly in the database, without the editor, to stand
    // for one that has gone.
    sent.folder = store::folder::Sent;
    session_->database().updateMessage(sent);
    ui::frmEditor* gone = makeEditor();
    // Opening reports failure, shows one message and leaves the window hidden.
    QVERIFY(!gone->EditOutboxMessage(sent.index));
    QVERIFY(!gone->isVisible());
    QCOMPARE(dialogs_.messages.size(), 1);
}

// "Yleinen" and "YLEINEN" count as the same name, so the box adds the area number to both. The
// area must then be followed by number all the way: a lookup by name could turn 12 into 1 when the
// message is loaded, stored or opened again.
void tst_frmEditor::sharedAreaNameGoesByNumber() {
    constexpr int kGeneralToo = 12;
    session_->database().addArea({0, u"YLEINEN"_s, kGeneralToo, store::areastatus::Qwk});
    ui::frmEditor* editor = makeEditor();
    auto* area = child<QComboBox>(editor, "comArea");
    QCOMPARE(area->itemText(0), u"Yleinen (1)"_s);
    // The new area comes last in the table. The four writable areas before it take indexes 0 to 3.
    QCOMPARE(area->itemText(4), u"YLEINEN (12)"_s);
    // A reply to a message of the second area stays in it, also when reopened and sent again.
    editor->load({u"Maija"_s, kGeneralToo, u"Vs: Aihe"_s, u"> Lainaus"_s, u"7"_s, true});
    QCOMPARE(area->currentText(), u"YLEINEN (12)"_s);
    editor->actions().mnuFileSend->trigger();
    deleteClosed();
    QCOMPARE(outbox().size(), 1);
    const store::MessageRecord stored = outbox().at(0);
    QCOMPARE(stored.area, kGeneralToo);

    ui::frmEditor* again = makeEditor();
    QVERIFY(again->EditOutboxMessage(stored.index));
    QCOMPARE(child<QComboBox>(again, "comArea")->currentText(), u"YLEINEN (12)"_s);
    again->actions().mnuFileSend->trigger();
    deleteClosed();
    QCOMPARE(outbox().at(0).area, kGeneralToo);
}

// Goes through the areas in an order that matters: the private-only area turns the mark on and
// locks it, so the next area can show that it unlocks the mark without clearing it. The
// public-only area then clears and locks it.
void tst_frmEditor::privateMarkFollowsTheArea() {
    ui::frmEditor* editor = makeEditor();
    editor->load({});
    QAction* mark = editor->actions().mnuMsgPrivate;
    auto* area = child<QComboBox>(editor, "comArea");

    area->setCurrentText(u"Yksityiset"_s);
    QVERIFY(mark->isChecked());
    QVERIFY(!mark->isEnabled());

    area->setCurrentText(u"Yleinen"_s);
    QVERIFY(mark->isChecked());
    QVERIFY(mark->isEnabled());

    area->setCurrentText(u"Julkiset"_s);
    QVERIFY(!mark->isChecked());
    QVERIFY(!mark->isEnabled());
    // Nothing was typed; choosing an area is enough to make the message changed.
    QVERIFY(editor->isChanged());
}

void tst_frmEditor::areaWithoutAliasesPutsTheUserBack() {
    ui::frmEditor* editor = makeEditor();
    editor->load({});
    auto* from = child<QComboBox>(editor, "comFrom");
    auto* area = child<QComboBox>(editor, "comArea");
    area->setCurrentText(u"Aliakset"_s);
    QVERIFY(from->isEnabled());
    // The sender box is open for other names here because this area allows aliases. Such a name
    // must not stay when the message goes to an area that does not allow them.
    from->setEditText(u"Joku Muu"_s);
    area->setCurrentText(u"Yleinen"_s);
    QVERIFY(!from->isEnabled());
    QCOMPARE(from->currentText(), kUser);
}

// The record behind an open editor leaves the outbox before the changes are saved. The editor must
// neither write over it nor drop the text: it asks, and with Yes the message is stored as a new
// one.
void tst_frmEditor::updateOfAGoneRecordOffersANewMessage() {
    store::MessageRecord record;
    record.folder = store::folder::Outbox;
    record.status = 1;
    record.area = kGeneral;
    // Not shown in the editor's boxes, but it must be carried over to the new record.
    record.chainPrev = 55;
    record.subj = u"Vanha"_s;
    record.from = kUser;
    record.to = u"Maija"_s;
    record.date = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    record.body = u"Teksti"_s + kFormatTail;
    const qint64 index = session_->database().addMessage(record);

    ui::frmEditor* editor = makeEditor();
    QVERIFY(editor->EditOutboxMessage(index));
    child<QLineEdit>(editor, "txtSubj")->setText(u"Muutettu"_s);
    // Changes the folder behind the editor's back. The record still exists under its index, so the
    // editor has to look at the folder and not only at whether the record is found.
    store::MessageRecord deleted = session_->database().message(index).value();
    deleted.folder = store::folder::Deleted;
    session_->database().updateMessage(deleted);

    // After No the window stays open with its changes, and the moved record is as it was.
    dialogs_.answers = {Answer::No};
    editor->actions().mnuFileSend->trigger();
    QVERIFY(editor->isVisible());
    QVERIFY(editor->isChanged());
    QCOMPARE(dialogs_.questions.size(), 1);
    QVERIFY(outbox().isEmpty());
    QCOMPARE(session_->database().message(index).value(), deleted);

    dialogs_.answers = {Answer::Yes};
    editor->actions().mnuFileSend->trigger();
    deleteClosed();
    QCOMPARE(session_->database().message(index).value(), deleted);
    const QList<store::MessageRecord> stored = outbox();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.at(0).subj, u"Muutettu"_s);
    // The body was loaded with its tail, so storing it as a new message must not add another.
    QCOMPARE(stored.at(0).body, record.body);
    QCOMPARE(stored.at(0).chainPrev, 55);
    // The attempt answered with No stored nothing and so caused no refresh.
    QCOMPARE(refreshes_, 1);
}

// The caption of the undo command names what would be taken back: typing, cut or paste. When there
// is nothing to undo it says so, and the command is off.
void tst_frmEditor::undoCaptions() {
    ui::frmEditor* editor = makeEditor();
    editor->load({u"(kaikki)"_s, kGeneral, u"Aihe"_s, u"Alku"_s, QString(), false});
    auto* body = child<QPlainTextEdit>(editor, "txtBody");
    QAction* undo = editor->actions().mnuEditUndo;
    body->setFocus();
    body->moveCursor(QTextCursor::End);
    // All the keys typed in a row make one step, so a single undo leads from "Alku ja loppu" back
    // to "Alku".
    QTest::keyClicks(body, u" ja loppu"_s);
    QCOMPARE(body->toPlainText(), u"Alku ja loppu"_s);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), u"Kumoa kirjoitus"_s);
    QVERIFY(editor->isChanged());

    undo->trigger();
    QCOMPARE(body->toPlainText(), u"Alku"_s);
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), u"Ei voi kumota"_s);

    body->selectAll();
    editor->actions().mnuEditCut->trigger();
    QCOMPARE(body->toPlainText(), QString());
    QCOMPARE(QApplication::clipboard()->text(), u"Alku"_s);
    QCOMPARE(undo->text(), u"Kumoa Leikkaa"_s);
    // Two pastes in a row are two steps, not one, although their captions are the same.
    editor->actions().mnuEditPaste->trigger();
    editor->actions().mnuEditPaste->trigger();
    QCOMPARE(body->toPlainText(), u"AlkuAlku"_s);
    QCOMPARE(undo->text(), u"Kumoa Liitä"_s);
    // Undo is one level deep: the second paste only.
    undo->trigger();
    QCOMPARE(body->toPlainText(), u"Alku"_s);
    QVERIFY(!undo->isEnabled());

    // Copy and paste act on the focused box; undo still acts on the body.
    auto* subject = child<QLineEdit>(editor, "txtSubj");
    subject->setFocus();
    subject->selectAll();
    editor->actions().mnuEditCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), u"Aihe"_s);
    // Puts the caret after the four letters and drops the selection; with the word still selected
    // the paste would replace it and leave "Aihe".
    subject->setCursorPosition(4);
    editor->actions().mnuEditPaste->trigger();
    QCOMPARE(subject->text(), u"AiheAihe"_s);
    QCOMPARE(body->toPlainText(), u"Alku"_s);
}

// Sends real key presses and not triggers, to show that the keys are taken by the window's
// commands. A text box has its own handling for the same keys, but the captions and the effect on
// the body from another box come from the window.
void tst_frmEditor::shortcutsReachTheWindowsCommands() {
    ui::frmEditor* editor = makeEditor();
    editor->load({u"(kaikki)"_s, kGeneral, u"Aihe"_s, u"Alku"_s, QString(), false});
    // Shortcuts work only in an active window; where the platform cannot give one, the test is
    // skipped, not failed.
    editor->activateWindow();
    if (!QTest::qWaitForWindowActive(editor))
        QSKIP("The platform does not activate windows.");
    auto* body = child<QPlainTextEdit>(editor, "txtBody");
    body->setFocus();
    body->selectAll();
    QTest::keyClick(body, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(body->toPlainText(), QString());
    QCOMPARE(editor->actions().mnuEditUndo->text(), u"Kumoa Leikkaa"_s);
    QTest::keyClick(body, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(body->toPlainText(), u"Alku"_s);
    QCOMPARE(editor->actions().mnuEditUndo->text(), u"Ei voi kumota"_s);
    // Both redo keys bring back what undo took, from any box.
    QTest::keyClick(body, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(body->toPlainText(), QString());
    QTest::keyClick(body, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(body->toPlainText(), u"Alku"_s);
    auto* subject = child<QLineEdit>(editor, "txtSubj");
    subject->setFocus();
    // The focus is in the subject, yet redo acts on the body and leaves the subject as it is.
    QTest::keyClick(subject, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(body->toPlainText(), QString());
    QCOMPARE(subject->text(), u"Aihe"_s);
}

void tst_frmEditor::typingReplacesThePrefilledEverybody() {
    ui::frmEditor* editor = makeEditor();
    editor->load({u"(kaikki)"_s, kGeneral, QString(), QString(), QString(), false});
    auto* to = child<QComboBox>(editor, "comTo");
    // The prefilled name is selected after loading, so the first key typed replaces it.
    QCOMPARE(to->lineEdit()->selectedText(), u"(kaikki)"_s);
    QTest::keyClicks(to->lineEdit(), u"Sysop"_s);
    QCOMPARE(to->currentText(), u"Sysop"_s);

    // Coming back to the box selects "(kaikki)" again; another name is left as it is.
    child<QLineEdit>(editor, "txtSubj")->setFocus();
    to->setEditText(u"(kaikki)"_s);
    // Drops any selection, so that the one checked below must come from the focus event.
    to->lineEdit()->setCursorPosition(3);
    // Sent by hand, so the test does not depend on the platform moving the focus for real.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(to->lineEdit(), &focusIn);
    // Lets work that the focus event put off until later run before the selection is checked.
    QCoreApplication::processEvents();
    QCOMPARE(to->lineEdit()->selectedText(), u"(kaikki)"_s);
    to->setEditText(u"Maija"_s);
    to->lineEdit()->setCursorPosition(2);
    QApplication::sendEvent(to->lineEdit(), &focusIn);
    QCoreApplication::processEvents();
    QVERIFY(!to->lineEdit()->hasSelectedText());

    // A name typed after "(kaikki)" is refused when sending.
    to->setEditText(u"(kaikki)Sysop"_s);
    // The other fields are filled in properly, so the recipient alone can stop the message.
    child<QLineEdit>(editor, "txtSubj")->setText(u"Aihe"_s);
    child<QPlainTextEdit>(editor, "txtBody")->setPlainText(u"Teksti"_s);
    QVERIFY(!editor->Send());
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(dialogs_.messages.at(0).text.contains(u"(kaikki)Sysop"_s));
    QVERIFY(outbox().isEmpty());
}

void tst_frmEditor::subjectLimitAppliesToTyping() {
    ui::frmEditor* editor = makeEditor();
    // 4 + 25 = 29 characters, four over the limit of 25. A loaded subject is kept whole, but
    // nothing more can be typed to it.
    const QString longSubject = u"Vs: "_s + QString(25, u'x');
    editor->load({u"(kaikki)"_s, kGeneral, longSubject, u"Teksti"_s, QString(), true});
    auto* subject = child<QLineEdit>(editor, "txtSubj");
    QCOMPARE(subject->text(), longSubject);
    subject->setFocus();
    subject->end(false);
    QTest::keyClicks(subject, u"yz"_s);
    QCOMPARE(subject->text(), longSubject);

    subject->clear();
    // Of the 30 letters typed, the last five are not taken.
    QTest::keyClicks(subject, QString(30, u'a'));
    QCOMPARE(subject->text().size(), 25);
}

// Each letter from A to Z moves 13 places, so "Hei" becomes "Urv" and a second round brings it
// back. "Å", digits and punctuation stay as they are.
void tst_frmEditor::rot13TwiceRestoresTheText() {
    ui::frmEditor* editor = makeEditor();
    editor->load({u"(kaikki)"_s, kGeneral, u"Aihe"_s, u"Hei Åke, 123!"_s, QString(), false});
    auto* body = child<QPlainTextEdit>(editor, "txtBody");
    QAction* rot13 = editor->actions().mnuToolsRot13;
    rot13->trigger();
    // The command stays checked while the text is in its turned form.
    QVERIFY(rot13->isChecked());
    QCOMPARE(body->toPlainText(), u"Urv Åxr, 123!"_s);
    // The change can be undone, with the same caption as typing.
    QCOMPARE(editor->actions().mnuEditUndo->text(), u"Kumoa kirjoitus"_s);
    QVERIFY(editor->isChanged());
    rot13->trigger();
    QVERIFY(!rot13->isChecked());
    QCOMPARE(body->toPlainText(), u"Hei Åke, 123!"_s);
}

// The editor does not open other windows itself: it emits a signal with what the new window needs.
// The spies have to be in place before the commands are triggered.
void tst_frmEditor::newAndForwardAskForOtherWindows() {
    ui::frmEditor* editor = makeEditor();
    editor->load({u"Maija"_s, kPublicOnly, u"Aihe"_s, u"Rivi\r\n"_s, QString(), false});
    QSignalSpy newSpy(editor, &ui::frmEditor::newMessageRequested);
    QSignalSpy forwardSpy(editor, &ui::frmEditor::forwardRequested);
    editor->actions().mnuMsgNew->trigger();
    editor->actions().mnuMsgForward->trigger();
    QCOMPARE(newSpy.size(), 1);
    // The area asked for is kGeneral, although this message is in kPublicOnly.
    QCOMPARE(newSpy.at(0).at(0).toInt(), kGeneral);
    QCOMPARE(newSpy.at(0).at(1).toString(), QString());
    QCOMPARE(forwardSpy.size(), 1);
    QCOMPARE(forwardSpy.at(0).at(0).toString(), kUser);
    QCOMPARE(forwardSpy.at(0).at(1).toString(), u"Maija"_s);
    QCOMPARE(forwardSpy.at(0).at(2).toString(), u"Aihe"_s);
    // The forwarded text has \r\n line breaks again, as in the draft, and not the \n that the text
    // box gives.
    QCOMPARE(forwardSpy.at(0).at(3).toString(), u"Rivi\r\n"_s);
    QVERIFY(editor->isVisible());
    QVERIFY(!editor->isChanged());
}

void tst_frmEditor::menusHaveUniqueKeys() {
    const ui::frmEditor* editor = makeEditor();
    // Each clash comes as a line of text, and the lines are joined into the failure message so
    // that the menu entries can be found from the test log.
    const QStringList clashes = test::accessKeyClashes(*editor);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
}

QTEST_MAIN(tst_frmEditor)
#include "tst_frmEditor.moc"
