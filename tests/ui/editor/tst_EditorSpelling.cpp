#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "compose/FormatCodeExpander.h"
#include "compose/SpellChecker.h"
#include "session/OpenSession.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "ui/editor/EditorActions.h"
#include "ui/editor/EditorSpelling.h"
#include "ui/editor/frmEditor.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;
using Icon = store::Dialogs::Icon;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

const char* const kNoDictionary =
    "The Finnish dictionary for Voikko is not installed: apt-get install voikko-fi";

// A reply as the quoting leaves it, with the user's own lines below.
const QString kReply = u" * Alkuperäisen viestin vastaanottaja oli Kaija Koo\r\n"
                       u"> Tuletko huomena kauppan?\r\n"
                       u"\r\n"
                       u"Tulen, mutta vsata ensin kauppan listaan."_s;

} // namespace

class tst_EditorSpelling : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void underlinesOnlyTheUsersOwnText();
    void settingAndPerMessageSwitch();
    void rightClickOffersSuggestionsAndTheWordList();
    void checkCommandWalksThroughTheErrors();
    void withoutTheDictionaryTheCommandSaysHowToInstallIt();

private:
    ui::frmEditor* makeEditor(compose::SpellChecker* speller);
    void requireDictionary();
    static QPlainTextEdit* body(ui::frmEditor* editor) {
        return editor->findChild<QPlainTextEdit*>(u"txtBody"_s);
    }
    // The underlined words of the body, in order.
    static QStringList underlined(ui::frmEditor* editor);
    // The body's right-click menu over the first occurrence of word; the texts of its items.
    QStringList contextMenuAt(ui::frmEditor* editor, const QString& word,
                              const QString& choose = QString());

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<session::OpenSession> session_;
    std::unique_ptr<compose::FormatCodeExpander> expander_;
    std::unique_ptr<compose::SpellChecker> speller_;
    test::ScriptedDialogs dialogs_;
    FixedClock clock_;
    QList<QPointer<ui::frmEditor>> editors_;
    QStringList menuTexts_;
};

void tst_EditorSpelling::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    const QString path = env_->path(u"session.dks"_s);
    {
        store::SessionDatabase::create(path);
        store::SessionDatabase db(path);
        store::SessionRecord record;
        record.bbsName = u"Testi BBS"_s;
        record.user = u"Matti"_s;
        record.format = store::packetformat::Qwk;
        db.saveSession(record);
        db.addArea({0, u"Yleinen"_s, 1, store::areastatus::Qwk});
    }
    session_ = std::make_unique<session::OpenSession>(path);
    expander_ =
        std::make_unique<compose::FormatCodeExpander>(*settings_, clock_, [] { return 0.0; });
    speller_ = std::make_unique<compose::SpellChecker>(env_->path(u"Sanasto.txt"_s));
    dialogs_ = test::ScriptedDialogs();
    menuTexts_.clear();
}

void tst_EditorSpelling::cleanup() {
    for (const QPointer<ui::frmEditor>& editor : editors_) {
        if (editor) {
            editor->setAttribute(Qt::WA_DeleteOnClose, false);
            delete editor.data();
        }
    }
    editors_.clear();
    speller_.reset();
    expander_.reset();
    session_.reset();
    settings_.reset();
    env_.reset();
}

void tst_EditorSpelling::requireDictionary() {
    if (!speller_->available())
        QSKIP(kNoDictionary);
}

ui::frmEditor* tst_EditorSpelling::makeEditor(compose::SpellChecker* speller) {
    ui::EditorServices services{*session_,  *settings_, dialogs_, nullptr, clock_,
                                *expander_, {},         {},       {},      {}};
    services.speller = speller;
    auto* editor = new ui::frmEditor(services);
    editors_.append(editor);
    editor->spelling().setMenuRunner([this](QMenu& menu, const QPoint&) {
        menuTexts_.clear();
        for (QAction* action : menu.actions())
            menuTexts_.append(action->isSeparator() ? u"--"_s : action->text());
    });
    return editor;
}

QStringList tst_EditorSpelling::underlined(ui::frmEditor* editor) {
    QStringList words;
    for (QTextBlock block = body(editor)->document()->begin(); block.isValid();
         block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                words.append(block.text().mid(range.start, range.length));
        }
    }
    return words;
}

QStringList tst_EditorSpelling::contextMenuAt(ui::frmEditor* editor, const QString& word,
                                              const QString& choose) {
    QPlainTextEdit* box = body(editor);
    QTextCursor cursor(box->document());
    cursor.setPosition(int(box->toPlainText().indexOf(word)) + 1);
    const QPoint point = box->cursorRect(cursor).center();
    editor->spelling().setMenuRunner([this, choose](QMenu& menu, const QPoint&) {
        menuTexts_.clear();
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            menuTexts_.append(action->isSeparator() ? u"--"_s : action->text());
            if (!chosen && !choose.isEmpty() && action->text() == choose)
                chosen = action;
        }
        if (chosen)
            chosen->trigger();
    });
    editor->spelling().showContextMenu(point);
    return menuTexts_;
}

void tst_EditorSpelling::underlinesOnlyTheUsersOwnText() {
    requireDictionary();
    ui::frmEditor* editor = makeEditor(speller_.get());
    compose::MessageDraft draft;
    draft.body = kReply;
    editor->load(draft);
    QCOMPARE(underlined(editor), (QStringList{u"vsata"_s, u"kauppan"_s}));
    // Underlining is no edit: the untouched message still closes without a question.
    QVERIFY(!editor->isChanged());

    QPlainTextEdit* box = body(editor);
    box->moveCursor(QTextCursor::End);
    QTest::keyClicks(box, u" Terveisin Mati"_s);
    QCOMPARE(underlined(editor), (QStringList{u"vsata"_s, u"kauppan"_s, u"Mati"_s}));
    // An attachment block below the text is not read.
    box->insertPlainText(u"\nbegin 644 vrihe.txt\nMvrihe\nend"_s);
    QCOMPARE(underlined(editor).size(), 3);
}

void tst_EditorSpelling::settingAndPerMessageSwitch() {
    requireDictionary();
    settings_->save(store::settings::SpellCheck, u"0"_s);
    ui::frmEditor* editor = makeEditor(speller_.get());
    compose::MessageDraft draft;
    draft.body = kReply;
    editor->load(draft);
    QAction* asYouType = editor->actions().mnuToolsSpellAsYouType;
    QVERIFY(asYouType->isEnabled());
    QVERIFY(!asYouType->isChecked());
    QVERIFY(underlined(editor).isEmpty());
    QVERIFY(!contextMenuAt(editor, u"vsata"_s).contains(u"Lisää sanastoon"_s));

    asYouType->trigger();
    QCOMPARE(underlined(editor).size(), 2);
    asYouType->trigger();
    QVERIFY(underlined(editor).isEmpty());
    // The switch belongs to this message; the setting stays as it was.
    QCOMPARE(settings_->get(store::settings::SpellCheck), u"0"_s);
}

void tst_EditorSpelling::rightClickOffersSuggestionsAndTheWordList() {
    requireDictionary();
    ui::frmEditor* editor = makeEditor(speller_.get());
    compose::MessageDraft draft;
    draft.body = kReply;
    editor->load(draft);

    QStringList menu = contextMenuAt(editor, u"vsata"_s, u"vasta"_s);
    QVERIFY2(menu.contains(u"vasta"_s), qPrintable(menu.join(u'|')));
    const qsizetype add = menu.indexOf(u"Lisää sanastoon"_s);
    QVERIFY(add > 0);
    // The usual commands follow the spelling items.
    QCOMPARE(menu.at(add + 1), u"--"_s);
    QVERIFY(menu.size() > add + 2);
    QVERIFY(body(editor)->toPlainText().endsWith(u"Tulen, mutta vasta ensin kauppan listaan."_s));
    QCOMPARE(editor->actions().mnuEditUndo->text(), u"Kumoa kirjoitus"_s);

    contextMenuAt(editor, u"kauppan listaan"_s, u"Lisää sanastoon"_s);
    QCOMPARE(test::readFile(env_->path(u"Sanasto.txt"_s)), QByteArray("kauppan\n"));
    QVERIFY(underlined(editor).isEmpty());

    // A correct word gets the usual menu only.
    menu = contextMenuAt(editor, u"ensin"_s);
    QVERIFY(!menu.contains(u"Lisää sanastoon"_s));
}

void tst_EditorSpelling::checkCommandWalksThroughTheErrors() {
    requireDictionary();
    ui::frmEditor* editor = makeEditor(speller_.get());
    compose::MessageDraft draft;
    draft.body = u"Yksi vrihe tässä.\r\n> lainattu vsata\r\nToinen kauppan."_s;
    editor->load(draft);
    // The check works also with underlining off for this message.
    editor->actions().mnuToolsSpellAsYouType->trigger();
    QPlainTextEdit* box = body(editor);
    box->moveCursor(QTextCursor::Start);

    QStringList selected;
    for (int step = 0; step < 3; ++step) {
        editor->actions().mnuToolsProof->trigger();
        selected.append(box->textCursor().selectedText());
        QVERIFY(menuTexts_.contains(u"Lisää sanastoon"_s));
    }
    QCOMPARE(selected, (QStringList{u"vrihe"_s, u"kauppan"_s, u"vrihe"_s}));
    QVERIFY(dialogs_.messages.isEmpty());

    box->setPlainText(u"Kaikki on kunnossa.\n> paitsi tämä vrihe"_s);
    editor->actions().tbrProof->trigger();
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages.first().text, u"Tekstistä ei löytynyt kirjoitusvirheitä."_s);
    QCOMPARE(dialogs_.messages.first().icon, Icon::Information);
}

void tst_EditorSpelling::withoutTheDictionaryTheCommandSaysHowToInstallIt() {
    ui::frmEditor* editor = makeEditor(nullptr);
    compose::MessageDraft draft;
    draft.body = kReply;
    editor->load(draft);
    QVERIFY(!editor->actions().mnuToolsSpellAsYouType->isEnabled());
    QVERIFY(underlined(editor).isEmpty());

    editor->actions().mnuToolsProof->trigger();
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(dialogs_.messages.first().text.contains(u"voikko-fi"_s));
    QCOMPARE(dialogs_.messages.first().icon, Icon::Exclamation);
    QVERIFY(menuTexts_.isEmpty());
    QCOMPARE(body(editor)->toPlainText(), QString(kReply).replace(u"\r\n"_s, u"\n"_s));
    QVERIFY(!editor->isChanged());
    QVERIFY(!contextMenuAt(editor, u"vsata"_s).contains(u"Lisää sanastoon"_s));
}

QTEST_MAIN(tst_EditorSpelling)
#include "tst_EditorSpelling.moc"
