/*
 * Checks the session properties dialog against a session database and a settings file kept in a
 * test environment. A test first calls makeSession, which writes the database and opens it as
 * session_, and then open, which builds the dialog over that session, the settings and the
 * scripted dialogs. Controls are looked up by object name and worked like a user would. What OK or
 * cancel did is then read back from the session record, the area list and the mail system's
 * settings. makeSession has to come before open, because open dereferences session_, and settings
 * the dialog should load have to be saved before open too.
 */
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "session/OpenSession.h"
#include "store/PacketSource.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "ui/session/frmProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
namespace areastatus = store::areastatus;
using Answer = store::Dialogs::Answer;

// The session properties dialog: what it shows, the area list switched by the format, and what
// "OK" and "Peruuta" store.
class tst_frmProperties : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheSession();
    void omenOptionEnablesTheAreasAndOkStoresThem();
    void selectionUnderQwkIsNotWritten();
    void cancelStoresNothing();
    void noWritableAreaStoresAnEmptyEmailArea();
    void charsetChoiceOffersToReread_data();
    void charsetChoiceOffersToReread();
    void omenCharsetIsShownOnly();

private:
    void makeSession(const QList<store::AreaRecord>& areas);
    void open();
    // Looks a control up by type and object name and aborts the run if either does not match, so
    // callers can use the pointer without a null check.
    template <typename T> T* child(const QString& name) {
        T* found = dialog_->findChild<T*>(name);
        if (!found)
            qFatal("no child %s", qPrintable(name));
        return found;
    }
    QString emailArea() const;

    // The dialog is declared last because members are destroyed in reverse order and it is built
    // from references to the ones above it.
    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<session::OpenSession> session_;
    test::ScriptedDialogs dialogs_;
    std::unique_ptr<ui::frmProperties> dialog_;
};

// Runs before each test and each data row, so stored settings, queued answers and recorded
// questions do not carry over.
void tst_frmProperties::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    dialogs_ = test::ScriptedDialogs();
}

// The dialog goes before the session and settings it was given by reference, and the environment
// goes last because both files lie under its path.
void tst_frmProperties::cleanup() {
    dialog_.reset();
    session_.reset();
    settings_.reset();
    env_.reset();
}

// Builds a QWK session with the given areas and a single message. The bbsName written here is also
// the key under which the tests look up the system's settings, so the two must stay the same.
void tst_frmProperties::makeSession(const QList<store::AreaRecord>& areas) {
    const QString folder = env_->path(u"istunnot/"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"MyBBS.dks"_s;
    store::SessionDatabase::create(path);
    {
        // Lives only inside this block, so it is closed before OpenSession opens the same file.
        store::SessionDatabase db(path);
        store::SessionRecord record;
        record.bbsName = u"Kaamos BBS"_s;
        record.bbsId = u"KAAMOS"_s;
        record.sysop = u"Sysop Sepponen"_s;
        record.user = u"Matti"_s;
        record.pcboard = true;
        record.format = store::packetformat::Qwk;
        db.saveSession(record);
        for (const store::AreaRecord& area : areas)
            db.addArea(area);
        store::MessageRecord m;
        // Differs from the record's user "Matti" only in case. showsTheSession expects both
        // message counters to read "1 kpl" from this one message.
        m.to = u"MATTI"_s;
        db.addMessage(m);
    }
    session_ = std::make_unique<session::OpenSession>(path);
}

void tst_frmProperties::open() {
    dialog_ = std::make_unique<ui::frmProperties>(*session_, *settings_, dialogs_);
}

QString tst_frmProperties::emailArea() const {
    // The fallback text tells a key that was never written from one stored empty:
    // cancelStoresNothing expects the fallback, noWritableAreaStoresAnEmptyEmailArea the empty
    // text.
    const store::Setting key =
        store::settings::bbsSetting(u"Kaamos BBS"_s, store::settings::bbs::EmailArea);
    return settings_->get(key.section, key.key, u"(ei tallennettu)"_s);
}

// Of the two areas "Yleinen" has the Qwk status and "Luku" has 0. Hence the counters 2 and 1, one
// ticked row, and a single entry in the email area box.
void tst_frmProperties::showsTheSession() {
    makeSession({{0, u"Yleinen"_s, 1, areastatus::Qwk}, {0, u"Luku"_s, 2, 0}});
    settings_->save(store::settings::bbsSetting(u"Kaamos BBS"_s, store::settings::bbs::EmailArea),
                    u"Yleinen"_s);
    open();
    QCOMPARE(dialog_->windowTitle(), u"Ominaisuudet: istunto"_s);
    QCOMPARE(child<QLineEdit>(u"txtSessionName"_s)->text(), u"MyBBS"_s);
    QCOMPARE(child<QLineEdit>(u"txtType"_s)->text(), u"Istunto"_s);
    QCOMPARE(child<QLineEdit>(u"txtLocation"_s)->text(), env_->path(u"istunnot/"_s));
    // The size of the database file does not follow from the test data, so just the ending is
    // compared.
    QVERIFY(child<QLineEdit>(u"txtSize"_s)->text().endsWith(u" tavua)"_s));
    QCOMPARE(child<QLabel>(u"lblMessages(0)"_s)->text(), u"1 kpl"_s);
    QCOMPARE(child<QLabel>(u"lblMessages(1)"_s)->text(), u"1 kpl"_s);
    QCOMPARE(child<QLabel>(u"lblAreas(0)"_s)->text(), u"2 kpl"_s);
    QCOMPARE(child<QLabel>(u"lblAreas(1)"_s)->text(), u"1 kpl"_s);
    QCOMPARE(child<QLineEdit>(u"txtName"_s)->text(), u"Kaamos BBS"_s);
    QCOMPARE(child<QLineEdit>(u"txtSysop"_s)->text(), u"Sysop Sepponen"_s);
    QCOMPARE(child<QLineEdit>(u"txtBBSid"_s)->text(), u"KAAMOS"_s);
    QVERIFY(child<QCheckBox>(u"chkPCBoard"_s)->isChecked());
    QVERIFY(!child<QCheckBox>(u"chkPCBoard"_s)->isEnabled());
    QVERIFY(child<QRadioButton>(u"optFormat(0)"_s)->isChecked());
    QVERIFY(child<QRadioButton>(u"optCharset(0)"_s)->isChecked());
    // A QWK system's set is chosen here; SF7 is no QWK set.
    QVERIFY(child<QRadioButton>(u"optCharset(1)"_s)->isEnabled());
    QVERIFY(!child<QRadioButton>(u"optCharset(2)"_s)->isEnabled());
    QCOMPARE(child<QRadioButton>(u"optCharset(3)"_s)->text(), u"UTF-8"_s);
    QVERIFY(child<QRadioButton>(u"optCharset(3)"_s)->isEnabled());
    auto* areas = child<QListWidget>(u"lstAreas"_s);
    QCOMPARE(areas->count(), 2);
    QCOMPARE(areas->item(0)->checkState(), Qt::Checked);
    QCOMPARE(areas->item(1)->checkState(), Qt::Unchecked);
    // A row of -1 means none is current: a tick in the list is not a selection of the row.
    QCOMPARE(areas->currentRow(), -1);
    auto* email = child<QComboBox>(u"comEmailArea"_s);
    QCOMPARE(email->count(), 1);
    QCOMPARE(email->currentText(), u"Yleinen"_s);
}

void tst_frmProperties::omenOptionEnablesTheAreasAndOkStoresThem() {
    makeSession({{0, u"Yleinen"_s, 1, areastatus::Qwk}, {0, u"Luku"_s, 2, 0}});
    open();
    auto* areas = child<QListWidget>(u"lstAreas"_s);
    QVERIFY(!areas->isEnabled());
    // Switched off, the list stays readable: dark text on its grey.
    const QPalette off = areas->palette();
    // Lightness runs from 0 to 255. Black text (0) on a grey of 192 differs by 192 and passes,
    // while a mid-grey text of 128 would differ by 64 and fail.
    const int text = off.color(QPalette::Disabled, QPalette::Text).lightness();
    const int base = off.color(QPalette::Disabled, QPalette::Base).lightness();
    QVERIFY2(base - text >= 100, qPrintable(u"text %1, base %2"_s.arg(text).arg(base)));
    child<QRadioButton>(u"optFormat(1)"_s)->click();
    QVERIFY(areas->isEnabled());
    areas->item(0)->setCheckState(Qt::Unchecked);
    areas->item(1)->setCheckState(Qt::Checked);
    child<QPushButton>(u"cmdOK"_s)->click();
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    QCOMPARE(session_->record().format, store::packetformat::Omen);
    const QList<store::AreaRecord> stored = session_->areas();
    // Unticking clears the Selected bit and keeps the other bits of the Qwk status; ticking
    // "Luku", which started at 0, leaves exactly Selected.
    QCOMPARE(stored[0].status, areastatus::Qwk & ~areastatus::Selected);
    QCOMPARE(stored[1].status, areastatus::Selected);
    // The key must exist and be empty here; had OK not written it, the fallback text would come
    // back.
    QCOMPARE(emailArea(), QString());
}

void tst_frmProperties::selectionUnderQwkIsNotWritten() {
    makeSession({{0, u"Yleinen"_s, 1, areastatus::Qwk}, {0, u"Luku"_s, 2, 0}});
    // Taken before the dialog exists, so the comparison at the end covers whole area records and
    // not just the status that was ticked.
    const QList<store::AreaRecord> before = session_->areas();
    open();
    child<QRadioButton>(u"optFormat(1)"_s)->click();
    child<QListWidget>(u"lstAreas"_s)->item(1)->setCheckState(Qt::Checked);
    // Going back to QWK disables the list again while the tick made under OMEN is still in it; OK
    // must then ignore that tick.
    child<QRadioButton>(u"optFormat(0)"_s)->click();
    QVERIFY(!child<QListWidget>(u"lstAreas"_s)->isEnabled());
    child<QPushButton>(u"cmdOK"_s)->click();
    QCOMPARE(session_->areas(), before);
    QCOMPARE(session_->record().format, store::packetformat::Qwk);
}

void tst_frmProperties::cancelStoresNothing() {
    makeSession({{0, u"Yleinen"_s, 1, areastatus::Qwk}});
    const store::SessionRecord before = session_->record();
    open();
    // Both the format and an area tick are changed, so that cancelling has something to discard in
    // the record as well as in the area list.
    child<QRadioButton>(u"optFormat(1)"_s)->click();
    child<QListWidget>(u"lstAreas"_s)->item(0)->setCheckState(Qt::Unchecked);
    child<QPushButton>(u"cmdCancel"_s)->click();
    QCOMPARE(dialog_->result(), int(QDialog::Rejected));
    QCOMPARE(session_->record(), before);
    QCOMPARE(session_->areas().first().status, areastatus::Qwk);
    QCOMPARE(emailArea(), u"(ei tallennettu)"_s);
}

void tst_frmProperties::noWritableAreaStoresAnEmptyEmailArea() {
    // Selected alone does not get an area into the email area box. The box stays empty even though
    // "Luku" is the saved choice, and OK replaces that saved name with an empty one.
    makeSession({{0, u"Luku"_s, 2, areastatus::Selected}});
    settings_->save(store::settings::bbsSetting(u"Kaamos BBS"_s, store::settings::bbs::EmailArea),
                    u"Luku"_s);
    open();
    QCOMPARE(child<QComboBox>(u"comEmailArea"_s)->count(), 0);
    child<QPushButton>(u"cmdOK"_s)->click();
    QCOMPARE(emailArea(), QString());
}

void tst_frmProperties::charsetChoiceOffersToReread_data() {
    QTest::addColumn<bool>("packetAtHand");
    QTest::addColumn<bool>("yes");
    QTest::newRow("packet at hand, read again") << true << true;
    QTest::newRow("packet at hand, not now") << true << false;
    // No question is asked when the packet is gone, so the answer column has no effect in this
    // row.
    QTest::newRow("packet gone") << false << false;
}

void tst_frmProperties::charsetChoiceOffersToReread() {
    QFETCH(bool, packetAtHand);
    QFETCH(bool, yes);
    makeSession({{0, u"Yleinen"_s, 1, areastatus::Qwk}});
    const QString packet = env_->path(u"KAAMOS.QWK"_s);
    QVERIFY(test::writeFile(packet, "paketti"));
    // The source is recorded while the file exists and the file is removed afterwards. The session
    // then knows a packet that is no longer there.
    store::PacketSource::save(session_->database().database(), *store::PacketSource::of(packet));
    if (!packetAtHand)
        QVERIFY(QFile::remove(packet));
    open();
    dialogs_.answers = {yes ? Answer::Yes : Answer::No};
    child<QRadioButton>(u"optCharset(3)"_s)->click();
    child<QPushButton>(u"cmdOK"_s)->click();
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    // The choice is the session's and the mail system's whatever the answer.
    QCOMPARE(session_->record().charset, store::charset::Utf8);
    QCOMPARE(
        settings_->get(store::settings::bbsSetting(u"Kaamos BBS"_s, store::settings::bbs::Charset)),
        u"3"_s);
    QCOMPARE(dialog_->chosenCharset(), store::charset::Utf8);
    // Without the packet the user gets a message in place of the question, and the dialog has no
    // path to hand back.
    if (!packetAtHand) {
        QVERIFY(dialogs_.questions.isEmpty());
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(dialogs_.messages.at(0).text.contains(u"seuraavasta viestipaketista"_s));
        QVERIFY(!dialog_->rereadPacket());
        return;
    }
    QCOMPARE(dialogs_.questions.size(), 1);
    QVERIFY(dialogs_.questions.at(0).text.contains(u"KAAMOS.QWK"_s));
    QVERIFY(dialogs_.questions.at(0).text.contains(u"(UTF-8)"_s));
    // Yes yields the absolute path of the packet for the caller to read again; No yields an empty
    // optional although the new character set is stored.
    QCOMPARE(dialog_->rereadPacket(),
             yes ? std::optional(QFileInfo(packet).absoluteFilePath()) : std::nullopt);
}

void tst_frmProperties::omenCharsetIsShownOnly() {
    makeSession({{0, u"Yleinen"_s, 1, areastatus::Qwk}});
    store::SessionRecord record = session_->record();
    record.format = store::packetformat::Omen;
    record.charset = store::charset::Sf7;
    // Saved before the dialog is opened, because the controls are expected to show this record as
    // soon as it is built.
    session_->database().saveSession(record);
    open();
    QVERIFY(child<QRadioButton>(u"optCharset(2)"_s)->isChecked());
    // All four buttons are locked, including the checked one, whereas a QWK session has 1 and 3
    // enabled.
    for (int i = 0; i < 4; ++i)
        QVERIFY(!child<QRadioButton>(u"optCharset(%1)"_s.arg(i))->isEnabled());
    child<QPushButton>(u"cmdOK"_s)->click();
    QCOMPARE(session_->record().charset, store::charset::Sf7);
    QVERIFY(dialogs_.questions.isEmpty());
}

QTEST_MAIN(tst_frmProperties)
#include "tst_frmProperties.moc"
