/*
 * Checks the settings dialog through its named controls: what it shows, what it writes to the
 * settings file and what it asks. A test typically seeds store_, calls open to build and show the
 * dialog over it, works the controls and presses OK or cancel, after which stored reads the raw
 * keys back. Messages, questions and choosers go through dialogs_, whose answers have to be set
 * before the click that needs them. The modal rule dialog is handled by answerRuleDialog, which
 * has to be called before the button that opens it. Several tests open a second dialog over the
 * same store to check loading.
 */
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "store/AppFolders.h"
#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"
#include "ui/settings/SettingsGeneralPage.h"
#include "ui/settings/frmSettings.h"
#include "ui/settings/frmSkip.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace rilo;
using namespace Qt::StringLiterals;
using Answer = store::Dialogs::Answer;
namespace settings = store::settings;

namespace {

// Given as the fallback when reading a key, so a key that was never written can be told from one
// stored empty.
const QString kAbsent = u"<puuttuu>"_s;

// Answers the next rule dialog: records what its boxes show, puts the given texts into the
// first boxes and presses OK or "Peruuta". The dialog is looked up once it runs modally.
void answerRuleDialog(const QStringList& boxes, bool accept, QStringList* shown = nullptr) {
    // The zero timer fires in the event loop of the modal dialog, so this has to be set up before
    // the click that opens it; that click returns once the lambda has pressed a button. The texts
    // are captured by copy, but shown is a plain pointer and must still be valid then.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<ui::frmSkip*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The boxes are sender, recipient, subject and message text, in that order. Each is
        // recorded before it is overwritten. A box beyond the end of the list keeps its content,
        // while an empty string in the list clears its box.
        for (int i = 0; i < 4; ++i) {
            auto* box = dialog->findChild<QLineEdit*>(u"txtSkip(%1)"_s.arg(i));
            if (shown)
                shown->append(box->text());
            if (i < boxes.size())
                box->setText(boxes[i]);
        }
        // Searched below the rule dialog, because the settings dialog has buttons of the same
        // names.
        dialog->findChild<QPushButton*>(accept ? u"cmdOK"_s : u"cmdCancel"_s)->click();
    });
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each one and around each
// data row. A slot whose name ends in _data supplies the rows for the slot named before it.
class tst_frmSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensWithEmptyStore();
    void quoteOptionsSwitchControls();
    void firstStartProposesDownloadFolder();
    void downloadFolderGetsOneSlash_data();
    void downloadFolderGetsOneSlash();
    void missingFolderQuestion_data();
    void missingFolderQuestion();
    void autoOpenForcesDelete();
    void templateWithoutBodyIsRefused();
    void cancelStoresNothing();
    void ruleMadeEditedCancelledDeleted();
    void filterControlsFollowCheckBox();
    void rulesSentToTheMailSystemAreMarked();
    void tagLines();
    void tagLinesFromFile();
    void closingWithFocusInTagBox();
    void mbnetAddressProposed();
    void emailKeyFilter();
    void terminalProgramFillsFolders_data();
    void terminalProgramFillsFolders();
    void missingTerminalConfigKeepsFolders();
    void encoderChooserFillsOnlyItsBox();
    void keyInProgramBoxOpensChooser();
    void folderButtonsFillTheirBoxes();
    void connectionPageKeepsEachSystem();
    void qwkSystemsChooseTheirCharacterSet();

private:
    std::unique_ptr<ui::frmSettings> open(const QString& bbsName = QString(),
                                          const QString& proposedFolder = QString());
    // Searches the dialog currently held in dialog_. Pointers obtained earlier die with the old
    // dialog when a test opens another one, so they have to be fetched again.
    template <typename T> T* child(const QString& name) {
        T* found = dialog_->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    void clickOk() { child<QPushButton>(u"cmdOK"_s)->click(); }
    // Takes section and key as plain text instead of the catalogue's constants, so the tests also
    // pin the names used in the settings file.
    QString stored(const QString& section, const QString& key) const {
        return store_->get(section, key, kAbsent);
    }

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> store_;
    test::ScriptedDialogs dialogs_;
    // Declared last so that it is destroyed before the store and the scripted dialogs it refers
    // to.
    std::unique_ptr<ui::frmSettings> dialog_;
};

// Each test and data row starts from a new environment with no queued answers; whatever a test
// wants stored beforehand it saves itself.
void tst_frmSettings::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    store_ = std::make_unique<store::SettingsStore>(env_->riloHome() + u"rilo.ini"_s);
    dialogs_ = test::ScriptedDialogs();
}

// The dialog is released before the store it was given by reference, and the environment that
// holds the file goes last.
void tst_frmSettings::cleanup() {
    dialog_.reset();
    store_.reset();
    env_.reset();
}

// Shows the dialog without running it modally, so the test goes on while it is open. When the
// result is assigned to dialog_, the new dialog is built first and the previous one destroyed
// after that. Values the new one should load must therefore be in the store before this call.
std::unique_ptr<ui::frmSettings> tst_frmSettings::open(const QString& bbsName,
                                                       const QString& proposedFolder) {
    auto dialog = std::make_unique<ui::frmSettings>(*store_, dialogs_, bbsName, proposedFolder);
    dialog->show();
    return dialog;
}

// With no keys stored, everything shown here is a default. The second half presses OK and checks
// that those defaults are written out.
void tst_frmSettings::opensWithEmptyStore() {
    dialog_ = open();
    QCOMPARE(dialog_->windowTitle(), u"Asetukset"_s);
    auto* tabs = child<QTabWidget>(u"TabStrip1"_s);
    QCOMPARE(tabs->count(), 6);
    QCOMPARE(tabs->tabText(4), u"Uusi posti"_s);
    QCOMPARE(tabs->tabText(5), u"Yhteys"_s);

    QVERIFY(child<QRadioButton>(u"optQuote(1)"_s)->isChecked());
    QCOMPARE(child<QRadioButton>(u"optQuote(1)"_s)->text(), u"Lainataan"_s);
    // The preview shows a sample text quoted with the chosen style; style 1 puts "> " before each
    // line.
    QCOMPARE(child<QPlainTextEdit>(u"txtQuotePreview"_s)->toPlainText(),
             u"> Mitä sitten\n> sanoikaan\n> iso paha susi?"_s);
    QCOMPARE(child<QLineEdit>(u"txtLineLen"_s)->text(), u"78"_s);
    QCOMPARE(child<QSlider>(u"sldLineLen"_s)->value(), 78);
    QCOMPARE(child<QPlainTextEdit>(u"txtFormat"_s)->toPlainText(),
             u"@BODY@\n\n@SIG@\n___@APP@ @VER@ [@FORMAT@]\n...@TAG@"_s);
    QVERIFY(child<QCheckBox>(u"chkSpellCheck"_s)->isChecked());
    QCOMPARE(child<QComboBox>(u"comUUFormat"_s)->currentText(), u"UU-koodi"_s);
    QCOMPARE(child<QLineEdit>(u"txtUULimit"_s)->text(), u"32"_s);
    QVERIFY(child<QCheckBox>(u"chkTrimLines"_s)->isChecked());
    QVERIFY(child<QRadioButton>(u"optQuoteHeader(0)"_s)->isChecked());
    // Belongs to header option 2, as quoteOptionsSwitchControls shows, and option 0 is chosen
    // here.
    QVERIFY(!child<QLineEdit>(u"txtQuoteHeader"_s)->isEnabled());
    QVERIFY(!child<QCheckBox>(u"chkAutoOpen"_s)->isChecked());
    QVERIFY(child<QCheckBox>(u"chkDelOnOpen"_s)->isEnabled());
    QVERIFY(!child<QListWidget>(u"lstSkip"_s)->isEnabled());
    QVERIFY(!child<QPushButton>(u"cmdNewFilter"_s)->isEnabled());
    // Nothing to add while the tag box is empty and nothing to clear while the list is.
    QVERIFY(!child<QPushButton>(u"cmdTagAdd"_s)->isEnabled());
    QVERIFY(!child<QPushButton>(u"cmdTagClear"_s)->isEnabled());
    QVERIFY(!child<QPushButton>(u"cmdOK"_s)->isDefault());
    const QString codes = child<QPlainTextEdit>(u"txtFormatCodes"_s)->toPlainText();
    QVERIFY(codes.startsWith(u"@BODY@\tViestin teksti\n\n@EMAIL@\tSähköpostiosoite\n"_s));
    QVERIFY(child<QPlainTextEdit>(u"txtFormatCodes"_s)->isReadOnly());

    // Storing an untouched dialog writes the defaults; the empty folders stay empty.
    clickOk();
    QVERIFY(dialogs_.questions.isEmpty());
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    // The keys now exist with an empty value; a key left unwritten would read as kAbsent. No slash
    // is added to an empty folder either.
    QCOMPARE(stored(u"Connection"_s, u"DownloadFolder"_s), QString());
    // The box shows the template with real line breaks, so equality with the catalogue's default
    // means that the conversion to the stored form loses nothing.
    QCOMPARE(stored(u"Editor"_s, u"Format"_s), settings::Format.fallback);
    QCOMPARE(stored(u"Editor"_s, u"LineLength"_s), u"78"_s);
    QCOMPARE(stored(u"Editor"_s, u"SpellCheck"_s), u"1"_s);
    QCOMPARE(stored(u"Options"_s, u"AutoOpenNewPackets"_s), u"0"_s);
    QCOMPARE(stored(u"Filters"_s, u"Filters"_s), u"0"_s);
}

void tst_frmSettings::quoteOptionsSwitchControls() {
    // Differs from the default of 78, so the 60 below can come only from the store.
    store_->save(settings::LineLength, u"60"_s);
    dialog_ = open();
    auto* preview = child<QPlainTextEdit>(u"txtQuotePreview"_s);
    auto* slider = child<QSlider>(u"sldLineLen"_s);
    QCOMPARE(child<QLineEdit>(u"txtLineLen"_s)->text(), u"60"_s);

    // Without quoting there is nothing to preview or wrap, so the text is cleared and the controls
    // that shape it are switched off.
    child<QRadioButton>(u"optQuote(0)"_s)->click();
    QCOMPARE(preview->toPlainText(), QString());
    QVERIFY(!preview->isEnabled());
    QVERIFY(!slider->isEnabled());
    QVERIFY(!child<QCheckBox>(u"chkTrimLines"_s)->isEnabled());

    // Chosen straight after option 0, so this also checks that the disabled controls come back and
    // the preview is filled again.
    child<QRadioButton>(u"optQuote(2)"_s)->click();
    QCOMPARE(preview->toPlainText(), u"TK> Mitä sitten\nTK> sanoikaan\nTK> iso paha susi?"_s);
    QVERIFY(preview->isEnabled() && slider->isEnabled());

    // Moving the slider updates the number box, and that number is what OK stores.
    slider->setValue(45);
    QCOMPARE(child<QLineEdit>(u"txtLineLen"_s)->text(), u"45"_s);
    child<QRadioButton>(u"optQuoteHeader(2)"_s)->click();
    QVERIFY(child<QLineEdit>(u"txtQuoteHeader"_s)->isEnabled());
    clickOk();
    QCOMPARE(stored(u"Editor"_s, u"QuoteType"_s), u"2"_s);
    QCOMPARE(stored(u"Editor"_s, u"LineLength"_s), u"45"_s);
    QCOMPARE(stored(u"Editor"_s, u"QuoteHeaderType"_s), u"2"_s);
}

void tst_frmSettings::firstStartProposesDownloadFolder() {
    // The XDG download folder, as a Finnish desktop names it.
    QVERIFY(test::writeFile(env_->home() + u".config/user-dirs.dirs"_s,
                            "XDG_DOWNLOAD_DIR=\"$HOME/Lataukset\"\n"));
    const QString proposed = store::AppFolders::downloadFolder();
    QCOMPARE(proposed, env_->home() + u"Lataukset/"_s);
    // The folder has to exist by the time OK is pressed further down, or the question tested in
    // missingFolderQuestion would come up.
    QVERIFY(QDir().mkpath(proposed));

    dialog_ = open(QString(), proposed);
    QCOMPARE(child<QLineEdit>(u"txtFolder(0)"_s)->text(), proposed);
    // A single proposal fills both the download and the upload box.
    QCOMPARE(child<QLineEdit>(u"txtFolder(1)"_s)->text(), proposed);
    // Showing a proposal does not store it, and neither does cancelling.
    QCOMPARE(stored(u"Connection"_s, u"DownloadFolder"_s), kAbsent);
    child<QPushButton>(u"cmdCancel"_s)->click();
    QCOMPARE(stored(u"Connection"_s, u"DownloadFolder"_s), kAbsent);
    QCOMPARE(stored(u"Connection"_s, u"UploadFolder"_s), kAbsent);

    // OK stores the proposal; a folder once set is shown instead of it.
    dialog_ = open(QString(), proposed);
    child<QLineEdit>(u"txtFolder(1)"_s)->setText(env_->path(u"up/"_s));
    QVERIFY(QDir().mkpath(env_->path(u"up"_s)));
    clickOk();
    QCOMPARE(stored(u"Connection"_s, u"DownloadFolder"_s), proposed);
    QCOMPARE(stored(u"Connection"_s, u"UploadFolder"_s), env_->path(u"up/"_s));
    // A different proposal this time: the upload folder stored just before must win over it.
    dialog_ = open(QString(), env_->path(u"muu/"_s));
    QCOMPARE(child<QLineEdit>(u"txtFolder(1)"_s)->text(), env_->path(u"up/"_s));
}

// Both rows end as "posti/": a slash already typed is not doubled and a missing one is added.
void tst_frmSettings::downloadFolderGetsOneSlash_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("with slash") << u"posti/"_s;
    QTest::newRow("without slash") << u"posti"_s;
}

void tst_frmSettings::downloadFolderGetsOneSlash() {
    QFETCH(QString, typed);
    QVERIFY(QDir().mkpath(env_->path(u"posti"_s)));
    dialog_ = open();
    auto* box = child<QLineEdit>(u"txtFolder(0)"_s);
    box->setText(env_->path(typed));
    clickOk();
    QVERIFY(dialogs_.questions.isEmpty());
    QCOMPARE(stored(u"Connection"_s, u"DownloadFolder"_s), env_->path(u"posti/"_s));
    // The upload box was left empty and stays so; adding a slash to it would turn "no folder" into
    // the root folder.
    QCOMPARE(stored(u"Connection"_s, u"UploadFolder"_s), QString());
    // The box takes on the stored form too, not just the settings file.
    QCOMPARE(box->text(), env_->path(u"posti/"_s));
}

void tst_frmSettings::missingFolderQuestion_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("create") << Answer::Yes;
    QTest::newRow("decline") << Answer::No;
}

void tst_frmSettings::missingFolderQuestion() {
    QFETCH(Answer, answer);
    // Neither "uusi" nor "lataus" exists, so creating the folder has to create its parent as well.
    const QString folder = env_->path(u"uusi/lataus"_s);
    dialog_ = open();
    child<QLineEdit>(u"txtName"_s)->setText(u"Matti"_s);
    // Another page is put in front on purpose: the switch to page 1 after a refusal is visible
    // only if that page was not current before.
    child<QTabWidget>(u"TabStrip1"_s)->setCurrentIndex(3);
    child<QLineEdit>(u"txtFolder(0)"_s)->setText(folder);
    dialogs_.answers = {answer};
    clickOk();

    QCOMPARE(dialogs_.questions.size(), 1);
    QCOMPARE(dialogs_.questions.first().text,
             u"Kansiota '"_s + folder + u"' ei löydy. Haluatko luoda kansion?"_s);
    // Holds for both answers: the name is stored although the folder is refused, so a No does not
    // undo values already written.
    QCOMPARE(stored(u"Personal"_s, u"Name"_s), u"Matti"_s);
    if (answer == Answer::Yes) {
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
        QCOMPARE(stored(u"Connection"_s, u"DownloadFolder"_s), folder + u"/"_s);
    } else {
        // After a No the dialog stays open with the typed path unchanged and no slash added, and
        // the folder key is not written at all.
        QVERIFY(!QFileInfo(folder).exists());
        QVERIFY(dialog_->isVisible());
        QCOMPARE(child<QTabWidget>(u"TabStrip1"_s)->currentIndex(), 1);
        QCOMPARE(stored(u"Connection"_s, u"DownloadFolder"_s), kAbsent);
        QCOMPARE(child<QLineEdit>(u"txtFolder(0)"_s)->text(), folder);
    }
}

// Opening packets automatically implies deleting them: the first tick sets the delete box and
// locks it. Unticking unlocks the box but leaves it ticked.
void tst_frmSettings::autoOpenForcesDelete() {
    dialog_ = open();
    auto* autoOpen = child<QCheckBox>(u"chkAutoOpen"_s);
    auto* deleteOnOpen = child<QCheckBox>(u"chkDelOnOpen"_s);
    autoOpen->click();
    QVERIFY(deleteOnOpen->isChecked());
    QVERIFY(!deleteOnOpen->isEnabled());
    autoOpen->click();
    QVERIFY(deleteOnOpen->isEnabled());
    QVERIFY(deleteOnOpen->isChecked());
    // Ticked a third time so that both options are on when OK stores them.
    autoOpen->click();
    clickOk();
    QCOMPARE(stored(u"Options"_s, u"AutoOpenNewPackets"_s), u"1"_s);
    QCOMPARE(stored(u"Options"_s, u"DeletePacketsOnOpen"_s), u"1"_s);

    // Opened again, the stored choice is forced the same way.
    dialog_ = open();
    QVERIFY(child<QCheckBox>(u"chkAutoOpen"_s)->isChecked());
    QVERIFY(!child<QCheckBox>(u"chkDelOnOpen"_s)->isEnabled());
}

// OK writes values in sequence and stops at the faulty template. The signature and the quote type
// come before it and are stored; the template itself and the option to open new packets are not.
void tst_frmSettings::templateWithoutBodyIsRefused() {
    dialog_ = open();
    child<QLineEdit>(u"txtSig"_s)->setText(u"-mm"_s);
    child<QRadioButton>(u"optQuote(0)"_s)->click();
    // The command is matched with its case, so "@body@" does not count as "@BODY@".
    child<QPlainTextEdit>(u"txtFormat"_s)->setPlainText(u"@body@\n@SIG@"_s);
    child<QCheckBox>(u"chkAutoOpen"_s)->click();
    clickOk();

    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages.first().text,
             u"Sinun täytyy lisätä viestin muotoiluun @BODY@-komento."_s);
    QCOMPARE(dialogs_.messages.first().icon, store::Dialogs::Icon::Stop);
    QVERIFY(dialog_->isVisible());
    QCOMPARE(stored(u"Personal"_s, u"Sig"_s), u"-mm"_s);
    QCOMPARE(stored(u"Editor"_s, u"QuoteType"_s), u"0"_s);
    QCOMPARE(stored(u"Editor"_s, u"Format"_s), kAbsent);
    QCOMPARE(stored(u"Options"_s, u"AutoOpenNewPackets"_s), kAbsent);

    // The refused dialog can be corrected and accepted without being opened again.
    child<QPlainTextEdit>(u"txtFormat"_s)->setPlainText(u"@BODY@\n@SIG@"_s);
    clickOk();
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    // Line breaks are stored as a command: "@BODY@", a line break and "@SIG@" become
    // "@BODY@@CR@@SIG@".
    QCOMPARE(stored(u"Editor"_s, u"Format"_s), u"@BODY@@CR@@SIG@"_s);
}

void tst_frmSettings::cancelStoresNothing() {
    dialog_ = open();
    child<QLineEdit>(u"txtName"_s)->setText(u"Matti"_s);
    child<QPushButton>(u"cmdCancel"_s)->click();
    QCOMPARE(dialog_->result(), int(QDialog::Rejected));
    QCOMPARE(stored(u"Personal"_s, u"Name"_s), kAbsent);
    // OK writes this key and the filter count even from an untouched dialog, as
    // opensWithEmptyStore shows, so finding them absent means that nothing was stored.
    QCOMPARE(stored(u"Editor"_s, u"Format"_s), kAbsent);
    QCOMPARE(stored(u"Filters"_s, u"Filters"_s), kAbsent);
}

void tst_frmSettings::ruleMadeEditedCancelledDeleted() {
    dialog_ = open();
    auto* list = child<QListWidget>(u"lstSkip"_s);
    auto* edit = child<QPushButton>(u"cmdEditFilter"_s);
    auto* remove = child<QPushButton>(u"cmdDeleteFilter"_s);
    child<QCheckBox>(u"chkSkip"_s)->click();
    QVERIFY(list->isEnabled());
    // The filter is on but the list is still empty, so there is nothing to edit.
    QVERIFY(!edit->isEnabled());

    // New rule.
    answerRuleDialog({u"Matti Meikäläinen"_s, QString(), u"Myydään"_s, QString()}, true);
    child<QPushButton>(u"cmdNewFilter"_s)->click();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(),
             u"lähettäjä on 'Matti Meikäläinen' JA aihe sisältää 'Myydään'"_s);
    QVERIFY(edit->isEnabled() && remove->isEnabled());

    // A cancelled new rule and an empty one add nothing.
    answerRuleDialog({u"x"_s}, false);
    child<QPushButton>(u"cmdNewFilter"_s)->click();
    // The empty list fills no box, so OK is pressed on a blank new rule.
    answerRuleDialog({}, true);
    child<QPushButton>(u"cmdNewFilter"_s)->click();
    QCOMPARE(list->count(), 1);

    // Editing fills the boxes from the item; "Peruuta" leaves it as it was.
    list->setCurrentRow(0);
    QStringList shown;
    // The name typed here is thrown away by cancelling; shown holds what the boxes contained
    // before it was typed.
    answerRuleDialog({u"Kuka Tahansa"_s}, false, &shown);
    edit->click();
    QCOMPARE(shown, (QStringList{u"Matti Meikäläinen"_s, QString(), u"Myydään"_s, QString()}));
    QCOMPARE(list->item(0)->text(),
             u"lähettäjä on 'Matti Meikäläinen' JA aihe sisältää 'Myydään'"_s);

    // OK replaces it; a double click edits too, and an emptied rule stays listed.
    answerRuleDialog({u"Matti Meikäläinen"_s, u"Sean O'Brien"_s, u"Myydään"_s, u"*osta*"_s}, true);
    edit->click();
    QCOMPARE(list->item(0)->text(),
             u"lähettäjä on 'Matti Meikäläinen' JA vastaanottaja on 'Sean O''Brien' JA aihe "
             u"sisältää 'Myydään' JA viesti sisältää '*osta*'"_s);
    // The doubled apostrophe must be undone when the item is read back into the boxes; here two of
    // the four conditions are cleared again.
    answerRuleDialog({QString(), u"Sean O'Brien"_s, QString(), u"*osta*"_s}, true);
    // The signal is emitted directly, so no mouse position over the row has to be worked out.
    emit list->itemDoubleClicked(list->item(0));
    QCOMPARE(list->item(0)->text(),
             u"vastaanottaja on 'Sean O''Brien' JA viesti sisältää '*osta*'"_s);
    // Four empty strings are needed to clear the boxes, as an empty list would leave them as they
    // were. An existing rule that is emptied keeps its row, unlike a new rule that is left blank.
    answerRuleDialog({QString(), QString(), QString(), QString()}, true);
    edit->click();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString());

    answerRuleDialog({u"Roskaaja"_s}, true);
    child<QPushButton>(u"cmdNewFilter"_s)->click();
    QCOMPARE(list->count(), 2);

    // Deleting the first leaves the second; stored in the stored form.
    list->setCurrentRow(0);
    // Row 0 is the emptied rule, so the remaining rule moves up and is later stored as number 0.
    remove->click();
    QCOMPARE(list->count(), 1);
    QVERIFY(edit->isEnabled());
    clickOk();
    QCOMPARE(stored(u"Filters"_s, u"UseFilters"_s), u"1"_s);
    // The list is stored as a count under "Filters" with the items numbered from 0, so one rule
    // gives "1" and "Filter0".
    QCOMPARE(stored(u"Filters"_s, u"Filters"_s), u"1"_s);
    QCOMPARE(stored(u"Filters"_s, u"Filter0"_s), u"From = 'Roskaaja'"_s);

    // Loaded again in the shown form; deleting the last disables edit and delete.
    dialog_ = open();
    // The earlier pointer belonged to the dialog that has just been replaced.
    list = child<QListWidget>(u"lstSkip"_s);
    QCOMPARE(list->item(0)->text(), u"lähettäjä on 'Roskaaja'"_s);
    list->setCurrentRow(0);
    child<QPushButton>(u"cmdDeleteFilter"_s)->click();
    QCOMPARE(list->count(), 0);
    QVERIFY(!child<QPushButton>(u"cmdEditFilter"_s)->isEnabled());
    QVERIFY(!child<QPushButton>(u"cmdDeleteFilter"_s)->isEnabled());
}

void tst_frmSettings::rulesSentToTheMailSystemAreMarked() {
    // Only a rule of one condition on the sender or the subject goes to the mail system, and
    // the walk over the rules ends at an empty one.
    store_->saveList(settings::FilterList,
                     {u"From = 'A'"_s, u"From = 'A' AND Subj LIKE 'B'"_s, u"Subj LIKE '*x*'"_s,
                      u"To = 'C'"_s, u"Body LIKE 'y'"_s});
    dialog_ = open();
    child<QCheckBox>(u"chkSkip"_s)->click();
    auto* list = child<QListWidget>(u"lstSkip"_s);
    // Reads one mark per row. If a row's icon and mark disagree it returns an empty list, which
    // equals none of the expected ones and so fails the comparison.
    const auto marks = [list] {
        QList<bool> result;
        for (int row = 0; row < list->count(); ++row) {
            const bool sent = list->item(row)->data(Qt::UserRole).toBool();
            // A sent rule must have an icon and any other rule must have none, so equality of
            // these two values is the bad case.
            if (sent == list->item(row)->icon().isNull())
                return QList<bool>{}; // the icon must agree with the mark
            result.append(sent);
        }
        return result;
    };
    QCOMPARE(marks(), (QList<bool>{true, false, true, false, false}));
    QVERIFY(!child<QLabel>(u"lblSkipSent"_s)->text().isEmpty());

    // The new rule lands in row 5. With the sender as its one condition it is marked at once,
    // without the dialog being stored or reopened.
    answerRuleDialog({u"Roskaaja"_s}, true);
    child<QPushButton>(u"cmdNewFilter"_s)->click();
    QCOMPARE(marks(), (QList<bool>{true, false, true, false, false, true}));

    list->setCurrentRow(0);
    // Adding a subject gives the first rule two conditions, so it loses its mark while the other
    // rows keep theirs.
    answerRuleDialog({u"A"_s, QString(), u"B"_s}, true);
    child<QPushButton>(u"cmdEditFilter"_s)->click();
    QCOMPARE(marks(), (QList<bool>{false, false, true, false, false, true}));

    list->setCurrentRow(2);
    // Emptying row 2 ends the walk there. Row 5 loses its mark although its own rule has not
    // changed.
    answerRuleDialog({QString(), QString(), QString(), QString()}, true);
    child<QPushButton>(u"cmdEditFilter"_s)->click();
    QCOMPARE(marks(), (QList<bool>{false, false, false, false, false, false}));
}

void tst_frmSettings::filterControlsFollowCheckBox() {
    // The rule is stored without the switch that turns filtering on, so it is listed while its
    // controls are disabled.
    store_->saveList(settings::FilterList, {u"Subj LIKE '*myydään*'"_s});
    dialog_ = open();
    auto* list = child<QListWidget>(u"lstSkip"_s);
    QCOMPARE(list->count(), 1);
    QVERIFY(!list->isEnabled());
    QVERIFY(!child<QPushButton>(u"cmdEditFilter"_s)->isEnabled());
    child<QCheckBox>(u"chkSkip"_s)->click();
    QVERIFY(list->isEnabled());
    // With a rule in the list, ticking the box is enough to enable editing and deleting.
    QVERIFY(child<QPushButton>(u"cmdEditFilter"_s)->isEnabled());
    QVERIFY(child<QPushButton>(u"cmdDeleteFilter"_s)->isEnabled());
    QCOMPARE(list->palette().color(QPalette::Base), QColor(Qt::white));
    child<QCheckBox>(u"chkSkip"_s)->click();
    QVERIFY(!child<QPushButton>(u"cmdNewFilter"_s)->isEnabled());
    // The disabled list gets a grey background of its own, set apart from the white one checked
    // above.
    QCOMPARE(list->palette().color(QPalette::Disabled, QPalette::Base), QColor(192, 192, 192));
}

void tst_frmSettings::closingWithFocusInTagBox() {
    // Enter adds a tag line while the box has the focus; when the page goes away with the focus
    // still there, the box's losing it must not reach the page being torn down.
    dialog_ = open();
    dialog_->activateWindow();
    // A control gets the keyboard focus only in an active window, so the test waits for the window
    // first.
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    child<QLineEdit>(u"txtTag"_s)->setFocus();
    // Polled, since the focus change may take a turn of the event loop. The add button becoming
    // the default one shows that the box really has the focus.
    QTRY_VERIFY(child<QPushButton>(u"cmdTagAdd"_s)->isDefault());
    // Deletes the page directly while its box still has the focus. The main check is that this
    // runs through; the next line confirms that the box went with its page.
    delete dialog_->findChild<ui::SettingsGeneralPage*>();
    QVERIFY(!dialog_->findChild<QLineEdit*>(u"txtTag"_s));
}

void tst_frmSettings::tagLines() {
    // One stored line makes the list non-empty at the start, which is why the delete button is
    // enabled straight away.
    store_->saveList(settings::TagList, {u"Vanha"_s});
    dialog_ = open();
    auto* tag = child<QLineEdit>(u"txtTag"_s);
    auto* add = child<QPushButton>(u"cmdTagAdd"_s);
    auto* list = child<QListWidget>(u"lstTags"_s);
    QCOMPARE(list->count(), 1);
    QVERIFY(child<QPushButton>(u"cmdTagDelete"_s)->isEnabled());
    QCOMPARE(tag->maxLength(), 80);

    tag->setText(u"Uusi tagi"_s);
    QVERIFY(add->isEnabled());
    // Adding empties the box, and the empty box in turn disables the button, so the same line is
    // not added twice by a second click.
    add->click();
    QCOMPARE(tag->text(), QString());
    QVERIFY(!add->isEnabled());
    QCOMPARE(list->item(1)->text(), u"Uusi tagi"_s);

    // Removes "Vanha", so the added line moves up to row 0 and is stored as "Tag0" with a count of
    // 1.
    list->setCurrentRow(0);
    child<QPushButton>(u"cmdTagDelete"_s)->click();
    QCOMPARE(list->count(), 1);
    clickOk();
    QCOMPARE(stored(u"Personal"_s, u"Tags"_s), u"1"_s);
    QCOMPARE(stored(u"Personal"_s, u"Tag0"_s), u"Uusi tagi"_s);

    dialog_ = open();
    child<QPushButton>(u"cmdTagClear"_s)->click();
    QCOMPARE(child<QListWidget>(u"lstTags"_s)->count(), 0);
    QVERIFY(!child<QPushButton>(u"cmdTagDelete"_s)->isEnabled());
    QVERIFY(!child<QPushButton>(u"cmdTagClear"_s)->isEnabled());
}

void tst_frmSettings::tagLinesFromFile() {
    const QString path = env_->path(u"tagit.txt"_s);
    // The bytes are UTF-8 with CRLF line ends; c3 a4 and c3 b6 are "ä" and "ö". The blank line in
    // the middle becomes an entry of its own, and the line end at the close of the file adds none,
    // so three entries result.
    QVERIFY(test::writeFile(path, "Eka tagi\r\n\r\nKolmas: \xc3\xa4\xc3\xb6\r\n"));
    dialog_ = open();
    dialogs_.fileAnswers = {path};
    child<QPushButton>(u"cmdTagBrowse"_s)->click();
    auto* list = child<QListWidget>(u"lstTags"_s);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), u"Eka tagi"_s);
    QCOMPARE(list->item(1)->text(), QString());
    QCOMPARE(list->item(2)->text(), u"Kolmas: äö"_s);
    QVERIFY(child<QPushButton>(u"cmdTagClear"_s)->isEnabled());
    clickOk();
    QCOMPARE(stored(u"Personal"_s, u"Tags"_s), u"3"_s);
    // The blank entry is written as an empty value and not left out, which keeps the numbering in
    // step with the count of 3.
    QCOMPARE(stored(u"Personal"_s, u"Tag1"_s), QString());

    // A chooser cancelled adds nothing.
    dialog_ = open();
    // The one queued file was used by the first chooser, so this one counts as cancelled. The
    // three lines come from the store.
    child<QPushButton>(u"cmdTagBrowse"_s)->click();
    QCOMPARE(child<QListWidget>(u"lstTags"_s)->count(), 3);
}

// The proposal depends on the system's name. It is made from the user's name: lower case, umlauts
// reduced to their base letters and the space turned into a dot, so "Äke Öhman" gives "ake.ohman".
void tst_frmSettings::mbnetAddressProposed() {
    store_->save(settings::Name, u"Äke Öhman"_s);
    dialog_ = open(u"MikroBitti - MBnet"_s);
    QCOMPARE(child<QLineEdit>(u"txtEmail"_s)->text(), u"ake.ohman@mbnet.fi"_s);
    QCOMPARE(child<QLineEdit>(u"txtName"_s)->text(), u"Äke Öhman"_s);

    // The proposal above was never stored, so another system starts with an empty address.
    dialog_ = open(u"Kotiboksi"_s);
    QCOMPARE(child<QLineEdit>(u"txtEmail"_s)->text(), QString());
}

void tst_frmSettings::emailKeyFilter() {
    dialog_ = open();
    auto* email = child<QLineEdit>(u"txtEmail"_s);
    // Capitals, the comma and the space are dropped while small letters, digits and . _ @ - pass,
    // so "Matti.M_1" arrives as "atti._1".
    QTest::keyClicks(email, u"Matti.M_1@koti-x.fi, "_s);
    // "ä" is not an ASCII key, so its event is built by hand with the text it would produce; the
    // filter drops it.
    QTest::sendKeyEvent(QTest::Press, email, Qt::Key_Adiaeresis, u"ä"_s, Qt::NoModifier);
    QCOMPARE(email->text(), u"atti._1@koti-x.fi"_s);
    // Editing keys must get through the filter. Backspace removes the final "i"; Left then steps
    // before the "f" and Delete removes it.
    QTest::keyClick(email, Qt::Key_Backspace);
    QCOMPARE(email->text(), u"atti._1@koti-x.f"_s);
    QTest::keyClick(email, Qt::Key_Left);
    QTest::keyClick(email, Qt::Key_Delete);
    QCOMPARE(email->text(), u"atti._1@koti-x."_s);
}

// In the first row the settings file names no upload folder, so the stored one must survive. In
// the second, the upload line before "% Directory" lies outside the section and is ignored. Quotes
// are stripped and backslashes turned into slashes. Program and settings file differ in letter
// case in both rows, so the lookup has to ignore case.
void tst_frmSettings::terminalProgramFillsFolders_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("configName");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("download");
    QTest::addColumn<QString>("upload");
    QTest::newRow("telix, download only")
        << u"TELIX.EXE"_s << u"telix.cnf"_s << QByteArray("downdir=\"C:\\TELIX\\DOWN\\\"\r\n")
        << u"C:/TELIX/DOWN/"_s << u"/vanha/lähetys/"_s;
    QTest::newRow("tm, section only")
        << u"tm.exe"_s << u"TM.CFG"_s
        << QByteArray("DirUpload=\"C:\\EI\\\"\r\n% Directory\r\nDirDownload=\"C:\\TM\\DL\\\"\r\n"
                      "DirUpload=\"C:\\TM\\UL\\\"\r\n% Terminal\r\n")
        << u"C:/TM/DL/"_s << u"C:/TM/UL/"_s;
}

void tst_frmSettings::terminalProgramFillsFolders() {
    QFETCH(QString, program);
    QFETCH(QString, configName);
    QFETCH(QByteArray, config);
    QFETCH(QString, download);
    QFETCH(QString, upload);
    const QString folder = env_->path(u"dos/"_s);
    QVERIFY(test::writeFile(folder + program, "MZ"));
    QVERIFY(test::writeFile(folder + configName, config));
    // Stored before the dialog opens, as the value to keep when the settings file names no upload
    // folder.
    store_->save(settings::UploadFolder, u"/vanha/lähetys/"_s);

    dialog_ = open();
    dialogs_.fileAnswers = {folder + program};
    // One choice fills three boxes: the program goes into box 2, and the folders read from the
    // settings file beside it go into boxes 0 and 1.
    child<QPushButton>(u"cmdBrowse(0)"_s)->click();
    QCOMPARE(dialogs_.fileRequests.size(), 1);
    QCOMPARE(dialogs_.fileRequests.first().title, u"Etsi ohjelma"_s);
    QVERIFY(dialogs_.fileRequests.first().filter.contains(u"terminat.exe"_s));
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(child<QLineEdit>(u"txtFolder(2)"_s)->text(), folder + program);
    QCOMPARE(child<QLineEdit>(u"txtFolder(0)"_s)->text(), download);
    QCOMPARE(child<QLineEdit>(u"txtFolder(1)"_s)->text(), upload);
}

void tst_frmSettings::missingTerminalConfigKeepsFolders() {
    const QString folder = env_->path(u"dos/"_s);
    // The program is created without its settings file. The choice still counts, a message names
    // the file that was not found, and both folder boxes keep what they had.
    QVERIFY(test::writeFile(folder + u"TERMINAT.EXE"_s, "MZ"));
    store_->save(settings::DownloadFolder, u"/vanha/lataus/"_s);
    dialog_ = open();
    dialogs_.fileAnswers = {folder + u"TERMINAT.EXE"_s};
    child<QPushButton>(u"cmdBrowse(0)"_s)->click();
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(dialogs_.messages.first().text.contains(u"TERMINAT.CFG"_s));
    QCOMPARE(child<QLineEdit>(u"txtFolder(2)"_s)->text(), folder + u"TERMINAT.EXE"_s);
    QCOMPARE(child<QLineEdit>(u"txtFolder(0)"_s)->text(), u"/vanha/lataus/"_s);
    QCOMPARE(child<QLineEdit>(u"txtFolder(1)"_s)->text(), QString());

    // A cancelled chooser changes nothing.
    child<QPushButton>(u"cmdBrowse(0)"_s)->click();
    QCOMPARE(child<QLineEdit>(u"txtFolder(2)"_s)->text(), folder + u"TERMINAT.EXE"_s);
}

void tst_frmSettings::encoderChooserFillsOnlyItsBox() {
    dialog_ = open();
    dialogs_.fileAnswers = {u"/usr/local/bin/uuencode"_s};
    // Button 1 belongs to box 3. Unlike the terminal program, an encoder sets no folders, so the
    // other four boxes must stay empty.
    child<QPushButton>(u"cmdBrowse(1)"_s)->click();
    QCOMPARE(child<QLineEdit>(u"txtFolder(3)"_s)->text(), u"/usr/local/bin/uuencode"_s);
    for (const int box : {0, 1, 2, 4})
        QCOMPARE(child<QLineEdit>(u"txtFolder(%1)"_s.arg(box))->text(), QString());
    clickOk();
    QCOMPARE(stored(u"Programs"_s, u"UUencode"_s), u"/usr/local/bin/uuencode"_s);
    QCOMPARE(stored(u"Programs"_s, u"UUdecode"_s), QString());
}

void tst_frmSettings::keyInProgramBoxOpensChooser() {
    dialog_ = open();
    dialogs_.fileAnswers = {u"/usr/bin/uudecode"_s};
    auto* decoder = child<QLineEdit>(u"txtFolder(4)"_s);
    // The key opens the chooser and is not typed: the box ends up with just the chosen path and no
    // "x" in it.
    QTest::keyClick(decoder, Qt::Key_X);
    QCOMPARE(dialogs_.fileRequests.size(), 1);
    QVERIFY(dialogs_.fileRequests.first().filter.startsWith(u"UUdecode"_s));
    QCOMPARE(decoder->text(), u"/usr/bin/uudecode"_s);
    // The folder boxes are typed into normally.
    QTest::keyClicks(child<QLineEdit>(u"txtFolder(0)"_s), u"/tmp"_s);
    QCOMPARE(child<QLineEdit>(u"txtFolder(0)"_s)->text(), u"/tmp"_s);
    // Still the one request made by the decoder box, so typing in a folder box opened no chooser.
    QCOMPARE(dialogs_.fileRequests.size(), 1);
}

// Edits made for one system have to survive switching to another, and one OK has to store them
// all.
void tst_frmSettings::connectionPageKeepsEachSystem() {
    store_->saveList(settings::BbsList, {u"Eka BBS"_s, u"Toka BBS"_s});
    store_->save(settings::bbsSetting(u"Eka BBS"_s, settings::bbs::BBSid), u"EKA"_s);
    store_->save(settings::bbsSetting(u"Toka BBS"_s, settings::bbs::BBSid), u"TOKA"_s);
    store_->save(settings::bbsSetting(u"Toka BBS"_s, settings::bbs::User), u"MATTI"_s);
    dialog_ = open(u"Toka BBS"_s);
    auto* system = child<QComboBox>(u"comSystem"_s);
    auto* host = child<QLineEdit>(u"txtFtpHost"_s);
    QCOMPARE(system->currentText(), u"Toka BBS"_s);
    // Filled from the system's packets until the user changes them.
    QCOMPARE(child<QLineEdit>(u"txtFtpPacket"_s)->text(), u"TOKA.qwk"_s);
    QCOMPARE(child<QLineEdit>(u"txtFtpReply"_s)->text(), u"TOKA.rep"_s);
    QCOMPARE(child<QLineEdit>(u"txtFtpUser"_s)->text(), u"MATTI"_s);
    QCOMPARE(child<QComboBox>(u"comFtpTls"_s)->currentText(), u"käytä, jos palvelin tarjoaa"_s);
    QVERIFY(child<QCheckBox>(u"chkFtpPassive"_s)->isChecked());

    host->setText(u"bbs.toka.example"_s);
    child<QComboBox>(u"comFtpTls"_s)->setCurrentIndex(1);
    // Switching to the first system must show that system's host, still empty, and set aside what
    // was just typed for the second.
    system->setCurrentIndex(0);
    QCOMPARE(host->text(), QString());
    host->setText(u"eka.example"_s);
    child<QCheckBox>(u"chkFtpRemember"_s)->setChecked(true);
    clickOk();
    QCOMPARE(stored(u"BBS\\Toka BBS"_s, u"FtpHost"_s), u"bbs.toka.example"_s);
    QCOMPARE(stored(u"BBS\\Toka BBS"_s, u"FtpTls"_s), u"1"_s);
    // The proposed packet name is stored as well, although the user never touched it.
    QCOMPARE(stored(u"BBS\\Toka BBS"_s, u"FtpPacket"_s), u"TOKA.qwk"_s);
    QCOMPARE(stored(u"BBS\\Eka BBS"_s, u"FtpHost"_s), u"eka.example"_s);
    QCOMPARE(stored(u"BBS\\Eka BBS"_s, u"FtpRememberPassword"_s), u"1"_s);
    QCOMPARE(stored(u"Connection"_s, u"FtpTimeout"_s), u"60"_s);
}

void tst_frmSettings::qwkSystemsChooseTheirCharacterSet() {
    store_->saveList(settings::BbsList, {u"Qwk BBS"_s, u"Omen BBS"_s});
    store_->save(settings::bbsSetting(u"Qwk BBS"_s, settings::bbs::Format),
                 store::packetformat::Qwk);
    store_->save(settings::bbsSetting(u"Omen BBS"_s, settings::bbs::Format),
                 store::packetformat::Omen);
    // A set that a QWK system cannot choose, so losing or replacing it would show in the last
    // check.
    store_->save(settings::bbsSetting(u"Omen BBS"_s, settings::bbs::Charset), store::charset::Sf7);
    dialog_ = open(u"Qwk BBS"_s);
    auto* charset = child<QComboBox>(u"comCharset"_s);
    // Code page 437 stays the default.
    QVERIFY(charset->isEnabled());
    QCOMPARE(charset->currentText(), u"IBM"_s);
    // Looked up by its text, so the test does not depend on the order of the entries.
    charset->setCurrentIndex(charset->findText(u"ISO Latin-1"_s));
    // OK is pressed with the OMEN system in front, so the choice made for the QWK system has to be
    // remembered across the switch.
    child<QComboBox>(u"comSystem"_s)->setCurrentIndex(1);
    QVERIFY(!charset->isEnabled());
    clickOk();
    QCOMPARE(stored(u"BBS\\Qwk BBS"_s, u"Charset"_s), u"1"_s);
    // The OMEN system's own choice is left as it was.
    QCOMPARE(stored(u"BBS\\Omen BBS"_s, u"Charset"_s), u"2"_s);
}

// The generated main needs just the class declaration, so a test defined after it still runs.
QTEST_MAIN(tst_frmSettings)
void tst_frmSettings::folderButtonsFillTheirBoxes() {
    const QString download = env_->path(u"posti"_s);
    const QString upload = env_->path(u"lähtevät"_s);
    QVERIFY(QDir().mkpath(download));
    QVERIFY(QDir().mkpath(upload));
    store_->save(settings::DownloadFolder, download + u'/');
    dialog_ = open();
    // The first chooser is cancelled, the second returns the upload folder; the answers are used
    // in this order.
    dialogs_.folderAnswers = {std::nullopt, upload};
    // A cancelled chooser keeps the box; each chooser starts in its box's folder.
    child<QPushButton>(u"cmdBrowseFolder(0)"_s)->click();
    QCOMPARE(child<QLineEdit>(u"txtFolder(0)"_s)->text(), download + u'/');
    child<QPushButton>(u"cmdBrowseFolder(1)"_s)->click();
    // The chosen path goes into the box as it is; the closing slash is added when OK stores it.
    QCOMPARE(child<QLineEdit>(u"txtFolder(1)"_s)->text(), upload);
    QCOMPARE(dialogs_.folderStarts.size(), 2);
    // The first chooser started in the folder its box was showing, even though it was then
    // cancelled.
    QCOMPARE(dialogs_.folderStarts.first(), download + u'/');
    QCOMPARE(child<QLineEdit>(u"txtFolder(0)"_s)->text(), download + u'/');
    clickOk();
    QCOMPARE(stored(u"Connection"_s, u"UploadFolder"_s), upload + u'/');
    QCOMPARE(stored(u"Connection"_s, u"DownloadFolder"_s), download + u'/');
}

#include "tst_frmSettings.moc"
