#include "MenuKeys.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "session/OpenSession.h"
#include "store/Database.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "ui/shared/WindowPlacement.h"
#include "ui/viewer/ViewerActions.h"
#include "ui/viewer/frmViewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace msgstatus = store::msgstatus;
namespace settings = store::settings;
using settings::Placement;
using settings::Window;

namespace {

// The areas of the fixture session.
constexpr int kGeneral = 1;
constexpr int kOther = 2;
constexpr int kReadOnly = 3;

} // namespace

class tst_frmViewer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneRecordSetShowsTheMessageWithoutStepping();
    void chainNextFindsMessage17OfTheSameArea();
    void failedChainSearchThenNextContinuesFromTheShownMessage();
    void privateMarkShownInvertedAfterToggle();
    void rot13DecodesForReplyAndIsUncheckedOnTheNextMessage();
    void deleteAndMoveShowTheSameMessageAgain();
    void lockedSessionKeepsEngineTextInTheDetails();
    void areaWithoutManageBitDisablesCommands();
    void sentMessageKeepsItsPrivateMark();
    void newForwardAndContactsAreAskedFor();
    void selectAllAndCopyTheFocusedText();
    void placementMinimumSizeAndBars();
    void addToContactsStoresSenderAndRecipient();
    void ansiColoursFixedFontAndEscape();
    void menusHaveUniqueKeysAndCtrlWCloses_data();
    void menusHaveUniqueKeysAndCtrlWCloses();

private:
    qint64 add(int area, int nbr, const QString& subj, int chainPrev = 0, int chainNext = 0,
               const QString& to = u"(kaikki)"_s, const QString& body = u"Hei"_s);
    void navigate(const QList<qint64>& keys, int position);
    std::unique_ptr<ui::frmViewer> makeViewer();
    template <typename T> T* child(const QString& name) {
        T* found = viewer_->findChild<T*>(name);
        if (!found)
            qWarning("no child %s", qPrintable(name));
        return found;
    }
    QString text(const QString& name) { return child<QLineEdit>(name)->text(); }
    QString body() { return child<QPlainTextEdit>(u"txtBody"_s)->toPlainText(); }
    QString panel(const QString& name) { return child<QLabel>(name)->text(); }
    QToolButton* button(QAction* action) {
        auto* toolbar = viewer_->findChild<QToolBar*>(u"Toolbar"_s);
        return qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
    }
    store::MessageRecord message(qint64 key) {
        return session_->database().message(key).value_or(store::MessageRecord{});
    }

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<session::OpenSession> session_;
    std::unique_ptr<store::ContactsDatabase> contacts_;
    test::ScriptedDialogs dialogs_;
    QStringList moveAnswers_;
    std::unique_ptr<ui::frmViewer> viewer_;
};

void tst_frmViewer::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    contacts_ = std::make_unique<store::ContactsDatabase>(env_->path(u"rilo.pbk"_s));
    const QString path = env_->path(u"session.dks"_s);
    store::SessionDatabase::create(path);
    {
        using namespace store;
        SessionDatabase db(path);
        SessionRecord record;
        record.bbsName = u"Testi BBS"_s;
        db.saveSession(record);
        db.addArea({0, u"Yleinen"_s, kGeneral, areastatus::Qwk | areastatus::Manageable});
        db.addArea({0, u"Toinen"_s, kOther, areastatus::Qwk | areastatus::Manageable});
        db.addArea({0, u"Luku"_s, kReadOnly, areastatus::Qwk});
    }
    session_ = std::make_unique<session::OpenSession>(path);
    dialogs_ = test::ScriptedDialogs();
    moveAnswers_.clear();
}

void tst_frmViewer::cleanup() {
    viewer_.reset();
    session_.reset();
    contacts_.reset();
    settings_.reset();
    env_.reset();
}

qint64 tst_frmViewer::add(int area, int nbr, const QString& subj, int chainPrev, int chainNext,
                          const QString& to, const QString& body) {
    store::MessageRecord m;
    m.area = area;
    m.nbr = nbr;
    m.chainPrev = chainPrev;
    m.chainNext = chainNext;
    m.subj = subj;
    m.from = u"Maija Meikäläinen"_s;
    m.to = to;
    m.status = msgstatus::Public;
    m.date = QDateTime(QDate(2026, 12, 15), QTime(10, 5), Qt::UTC);
    m.body = body;
    return session_->database().addMessage(m);
}

void tst_frmViewer::navigate(const QList<qint64>& keys, int position) {
    store::NavigationSet set(keys);
    set.moveFirst();
    for (int i = 0; i < position; ++i)
        set.moveNext();
    session_->replaceNavigation(set);
}

std::unique_ptr<ui::frmViewer> tst_frmViewer::makeViewer() {
    ui::ViewerServices services{*session_, *settings_, dialogs_};
    services.contacts = contacts_.get();
    services.chooseMoveTarget = [this](QWidget*, const QString& bbsName,
                                       const QList<store::AreaRecord>& areas) {
        if (bbsName != u"Testi BBS" || areas.size() != 3)
            return u"CANCEL"_s;
        return moveAnswers_.isEmpty() ? u"CANCEL"_s : moveAnswers_.takeFirst();
    };
    return std::make_unique<ui::frmViewer>(services);
}

void tst_frmViewer::oneRecordSetShowsTheMessageWithoutStepping() {
    navigate({add(kGeneral, 10, u"Alku"_s, 0, 17, u"(kaikki)"_s, u"Hei\r\nkaikille"_s)}, 0);
    viewer_ = makeViewer();
    viewer_->ShowMessage();
    const ui::ViewerActions& a = viewer_->actions();
    QCOMPARE(viewer_->windowTitle(), u"Alku - Testi BBS"_s);
    QCOMPARE(text(u"txtFrom"_s), u"Maija Meikäläinen"_s);
    QCOMPARE(text(u"txtTo"_s), u"(kaikki)"_s);
    QCOMPARE(text(u"txtDate"_s), u"tiistai 15. joulukuuta 2026 10:05"_s);
    QCOMPARE(text(u"txtSubj"_s), u"Alku"_s);
    QVERIFY(child<QLineEdit>(u"txtSubj"_s)->font().bold());
    QCOMPARE(body(), u"Hei\nkaikille"_s);
    QCOMPARE(panel(u"area"_s), u"Yleinen"_s);
    QCOMPARE(panel(u"index"_s), u"1/1"_s);
    QVERIFY(!a.mnuViewPrevious->isEnabled());
    QVERIFY(!a.mnuViewNext->isEnabled());
    QVERIFY(!button(a.mnuViewNext)->isEnabled());
    QVERIFY(!a.mnuViewChainPrevious->isEnabled());
    QVERIFY(a.mnuViewChainNext->isEnabled());
    QVERIFY(button(a.mnuViewChainNext)->isEnabled());
    QCOMPARE(a.mnuAdd[0]->text(), u"Maija Meikäläinen"_s);
    QVERIFY(a.mnuAdd[0]->isEnabled());
    QCOMPARE(a.mnuAdd[1]->text(), u"(kaikki)"_s);
    QVERIFY(!a.mnuAdd[1]->isEnabled());
    QVERIFY(!a.mnuFileSaveAttachments->isEnabled());
    QVERIFY(a.mnuMsgDelete->isEnabled());
    QVERIFY(a.mnuMsgMove->isEnabled());
    QVERIFY(a.mnuMsgPrivate->isEnabled());
    QVERIFY(!a.mnuMsgPrivate->isChecked());
}

void tst_frmViewer::chainNextFindsMessage17OfTheSameArea() {
    const qint64 start = add(kGeneral, 10, u"Alku"_s, 0, 17);
    const qint64 otherArea = add(kOther, 17, u"Väärä alue"_s);
    const qint64 answer = add(kGeneral, 17, u"Vastaus"_s, 10, 0, u"Matti"_s,
                              u"Kuva:\r\nbegin 644 kuva.jpg\r\nM\r\nend"_s);
    navigate({start, otherArea, answer}, 0);
    viewer_ = makeViewer();
    viewer_->ShowMessage();
    const ui::ViewerActions& a = viewer_->actions();
    a.mnuViewChainNext->trigger();
    QCOMPARE(text(u"txtSubj"_s), u"Vastaus"_s);
    QCOMPARE(panel(u"index"_s), u"3/3"_s);
    QCOMPARE(session_->navigation().current(), answer);
    QVERIFY(a.mnuFileSaveAttachments->isEnabled());
    QVERIFY(a.mnuAdd[1]->isEnabled());
    QVERIFY(a.mnuViewChainPrevious->isEnabled());
    QVERIFY(!a.mnuViewChainNext->isEnabled());
    a.mnuViewChainPrevious->trigger();
    QCOMPARE(text(u"txtSubj"_s), u"Alku"_s);
    QCOMPARE(panel(u"index"_s), u"1/3"_s);
}

void tst_frmViewer::failedChainSearchThenNextContinuesFromTheShownMessage() {
    const qint64 first = add(kGeneral, 10, u"Eka"_s);
    const qint64 shown = add(kGeneral, 11, u"Näytetty"_s, 0, 99);
    const qint64 last = add(kGeneral, 12, u"Vika"_s);
    navigate({first, shown, last}, 1);
    viewer_ = makeViewer();
    viewer_->ShowMessage();
    const ui::ViewerActions& a = viewer_->actions();
    QVERIFY(a.mnuViewChainNext->isEnabled());
    a.mnuViewChainNext->trigger();
    QCOMPARE(text(u"txtSubj"_s), u"Näytetty"_s);
    QCOMPARE(panel(u"index"_s), u"2/3"_s);
    a.mnuViewNext->trigger();
    QCOMPARE(text(u"txtSubj"_s), u"Vika"_s);
    QCOMPARE(session_->navigation().current(), last);
    QVERIFY(!a.mnuViewNext->isEnabled());
    a.mnuViewPrevious->trigger();
    a.mnuViewPrevious->trigger();
    QCOMPARE(text(u"txtSubj"_s), u"Eka"_s);
    QVERIFY(!a.mnuViewPrevious->isEnabled());
}

void tst_frmViewer::privateMarkShownInvertedAfterToggle() {
    const qint64 key = add(kGeneral, 10, u"Alku"_s);
    navigate({key}, 0);
    viewer_ = makeViewer();
    QSignalSpy changed(viewer_.get(), &ui::frmViewer::messageChanged);
    viewer_->ShowMessage();
    const ui::ViewerActions& a = viewer_->actions();
    QVERIFY(!button(a.mnuMsgPrivate)->isChecked());
    a.mnuMsgPrivate->trigger();
    QCOMPARE(message(key).status, msgstatus::Public | msgstatus::PrivateChanged);
    QVERIFY(a.mnuMsgPrivate->isChecked());
    QVERIFY(button(a.mnuMsgPrivate)->isChecked());
    QCOMPARE(text(u"txtSubj"_s), u"Alku"_s);
    QCOMPARE(changed.count(), 1);
    a.mnuMsgPrivate->trigger();
    QCOMPARE(message(key).status, msgstatus::Public);
    QVERIFY(!a.mnuMsgPrivate->isChecked());
    QCOMPARE(changed.count(), 2);
}

void tst_frmViewer::rot13DecodesForReplyAndIsUncheckedOnTheNextMessage() {
    const qint64 encoded =
        add(kGeneral, 10, u"Salattu"_s, 0, 0, u"Matti"_s, u"Uryyb, Znggv!\r\n123 äö"_s);
    const qint64 plain = add(kGeneral, 11, u"Selvä"_s, 0, 0, u"Matti"_s, u"Uryyb"_s);
    navigate({encoded, plain}, 0);
    viewer_ = makeViewer();
    QSignalSpy replies(viewer_.get(), &ui::frmViewer::replyRequested);
    viewer_->ShowMessage();
    const ui::ViewerActions& a = viewer_->actions();
    a.mnuToolsROT13->trigger();
    QVERIFY(a.mnuToolsROT13->isChecked());
    QCOMPARE(body(), u"Hello, Matti!\n123 äö"_s);
    QCOMPARE(child<QPlainTextEdit>(u"txtOriginal"_s)->toPlainText(), u"Uryyb, Znggv!\n123 äö"_s);
    a.mnuMsgReply->trigger();
    a.mnuMsgReplyToAll->trigger();
    QCOMPARE(replies.count(), 2);
    QCOMPARE(replies[0], (QVariantList{u"Salattu"_s, u"Maija Meikäläinen"_s, u"Matti"_s,
                                       u"Hello, Matti!\r\n123 äö"_s, kGeneral, 10}));
    QCOMPARE(replies[1][1].toString(), u"(kaikki)"_s);

    a.mnuToolsROT13->trigger();
    QCOMPARE(body(), u"Uryyb, Znggv!\n123 äö"_s);
    a.mnuToolsROT13->trigger();
    a.mnuViewNext->trigger();
    QVERIFY(!a.mnuToolsROT13->isChecked());
    QCOMPARE(body(), u"Uryyb"_s);
}

void tst_frmViewer::deleteAndMoveShowTheSameMessageAgain() {
    const qint64 deleted = add(kGeneral, 10, u"Poistettava"_s);
    const qint64 moved = add(kGeneral, 11, u"Siirrettävä"_s);
    navigate({deleted, moved}, 0);
    viewer_ = makeViewer();
    QSignalSpy changed(viewer_.get(), &ui::frmViewer::messageChanged);
    viewer_->ShowMessage();
    const ui::ViewerActions& a = viewer_->actions();
    a.mnuMsgDelete->trigger();
    QCOMPARE(message(deleted).folder, store::folder::Deleted);
    QCOMPARE(text(u"txtSubj"_s), u"Poistettava"_s);
    QCOMPARE(panel(u"index"_s), u"1/2"_s);

    a.mnuViewNext->trigger();
    moveAnswers_ = {u"CANCEL"_s, u"area%1"_s.arg(kOther)};
    a.mnuMsgMove->trigger();
    QCOMPARE(message(moved).area, kGeneral);
    a.mnuMsgMove->trigger();
    QCOMPARE(message(moved).area, kOther);
    QCOMPARE(message(moved).data, kGeneral);
    QCOMPARE(text(u"txtSubj"_s), u"Siirrettävä"_s);
    QCOMPARE(panel(u"area"_s), u"Toinen"_s);
    QCOMPARE(session_->navigation().current(), moved);
    // The cancelled move changed nothing and reported nothing.
    QCOMPARE(changed.count(), 2);
}

void tst_frmViewer::lockedSessionKeepsEngineTextInTheDetails() {
    const qint64 shown = add(kGeneral, 10, u"Poistettava"_s);
    navigate({shown}, 0);
    viewer_ = makeViewer();
    viewer_->ShowMessage();
    QVERIFY(dialogs_.messages.isEmpty());
    {
        // Another program holds the session's write lock while the delete is tried.
        store::Database other(env_->path(u"session.dks"_s), store::Database::Mode::OpenExisting);
        other.exec("BEGIN IMMEDIATE");
        viewer_->actions().mnuMsgDelete->trigger();
    }
    QCOMPARE(dialogs_.messages.size(), 1);
    const test::ScriptedDialogs::Shown& told = dialogs_.messages.first();
    QCOMPARE(told.text, u"Viestiä ei voitu poistaa: tiedosto on toisen ohjelman käytössä."_s);
    QCOMPARE(told.owner, viewer_.get());
    QVERIFY2(told.details.contains(u"database is locked"_s), qPrintable(told.details));
    QCOMPARE(message(shown).folder, store::folder::Incoming);
}

void tst_frmViewer::areaWithoutManageBitDisablesCommands() {
    // An OMEN system's area without the bit (a QWK session deletes from the session instead).
    store::SessionRecord record = session_->database().session();
    record.format = store::packetformat::Omen;
    session_->database().saveSession(record);
    const qint64 managed = add(kGeneral, 10, u"Hallittu"_s);
    const qint64 readOnly = add(kReadOnly, 30, u"Lukualue"_s);
    navigate({managed, readOnly}, 0);
    viewer_ = makeViewer();
    viewer_->ShowMessage();
    const ui::ViewerActions& a = viewer_->actions();
    a.mnuViewNext->trigger();
    QCOMPARE(panel(u"area"_s), u"Luku"_s);
    for (QAction* action : {a.mnuMsgDelete, a.mnuMsgMove, a.mnuMsgPrivate}) {
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY2(!button(action)->isEnabled(), qPrintable(action->objectName()));
    }
    // Writing is offered whatever the area allows.
    for (QAction* action : {a.mnuMsgNew, a.mnuMsgReply, a.mnuMsgReplyToAll, a.mnuMsgForward})
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    a.mnuViewPrevious->trigger();
    QVERIFY(a.mnuMsgDelete->isEnabled());
}

void tst_frmViewer::sentMessageKeepsItsPrivateMark() {
    // The user's own message, even once deleted from the sent folder, has no mark to change on
    // the mail system.
    const qint64 sent = add(kGeneral, 0, u"Oma"_s);
    store::MessageRecord m = message(sent);
    m.folder = store::folder::Sent;
    session_->database().updateMessage(m);
    navigate({sent}, 0);
    viewer_ = makeViewer();
    viewer_->ShowMessage();
    const ui::ViewerActions& a = viewer_->actions();
    QVERIFY(!a.mnuMsgPrivate->isEnabled());
    QVERIFY(!button(a.mnuMsgPrivate)->isEnabled());
    a.mnuMsgDelete->trigger();
    QCOMPARE(message(sent).folder, store::folder::Removed);
    QVERIFY(!a.mnuMsgPrivate->isEnabled());
    a.mnuMsgPrivate->trigger();
    QCOMPARE(message(sent).status, msgstatus::Public);
    QCOMPARE(message(sent).data, store::msgdata::NoChange);
}

void tst_frmViewer::newForwardAndContactsAreAskedFor() {
    navigate({add(kOther, 20, u"Välitettävä"_s, 0, 0, u"Matti"_s, u"Rivi\r\nToinen"_s)}, 0);
    viewer_ = makeViewer();
    QSignalSpy news(viewer_.get(), &ui::frmViewer::newMessageRequested);
    QSignalSpy forwards(viewer_.get(), &ui::frmViewer::forwardRequested);
    QSignalSpy contacts(viewer_.get(), &ui::frmViewer::contactsRequested);
    viewer_->ShowMessage();
    const ui::ViewerActions& a = viewer_->actions();
    a.mnuMsgNew->trigger();
    a.mnuMsgForward->trigger();
    a.mnuFileContacts->trigger();
    QCOMPARE(news.count(), 1);
    QCOMPARE(news[0], (QVariantList{kOther, QString()}));
    QCOMPARE(forwards.count(), 1);
    QCOMPARE(forwards[0], (QVariantList{u"Maija Meikäläinen"_s, u"Matti"_s, u"Välitettävä"_s,
                                        u"Rivi\r\nToinen"_s}));
    QCOMPARE(contacts.count(), 1);
}

void tst_frmViewer::selectAllAndCopyTheFocusedText() {
    navigate({add(kGeneral, 10, u"Aihe"_s, 0, 0, u"Matti"_s, u"Koko\r\nteksti"_s)}, 0);
    viewer_ = makeViewer();
    viewer_->ShowMessage();
    viewer_->show();
    QVERIFY(QTest::qWaitForWindowActive(viewer_.get()));
    auto* bodyBox = child<QPlainTextEdit>(u"txtBody"_s);
    bodyBox->setFocus();
    QCOMPARE(viewer_->focusWidget(), bodyBox);
    viewer_->actions().mnuEditSelectAll->trigger();
    viewer_->actions().mnuEditCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), u"Koko\nteksti"_s);
    auto* subject = child<QLineEdit>(u"txtSubj"_s);
    subject->setFocus();
    viewer_->actions().mnuEditSelectAll->trigger();
    viewer_->actions().mnuEditCopy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), u"Aihe"_s);
}

void tst_frmViewer::placementMinimumSizeAndBars() {
    settings_->save(settings::placement(Window::Viewer, Placement::Width), 9000);
    settings_->save(settings::placement(Window::Viewer, Placement::StatusbarVisible), u"False"_s);
    settings_->save(settings::section::CustomSettings, settings::ViewerToolbar,
                    u"next;|;previous"_s);
    navigate({add(kGeneral, 10, u"Alku"_s)}, 0);
    viewer_ = makeViewer();
    viewer_->show();
    const ui::ViewerActions& a = viewer_->actions();
    QCOMPARE(viewer_->width(), ui::toPixels(9000, viewer_.get()));
    QVERIFY(!a.mnuViewStatusbar->isChecked());
    auto* toolbar = viewer_->findChild<QToolBar*>(u"Toolbar"_s);
    QCOMPARE(toolbar->actions().size(), 3);
    QCOMPARE(toolbar->actions()[0], a.mnuViewNext);
    QCOMPARE(toolbar->actions()[2], a.mnuViewPrevious);

    viewer_->resize(50, 50);
    QCOMPARE(viewer_->width(), ui::toPixels(6000, viewer_.get()));
    QCOMPARE(viewer_->height(), ui::toPixels(4000, viewer_.get()));

    a.mnuViewToolbar->trigger();
    QVERIFY(!toolbar->isVisible());
    QCOMPARE(settings_->get(settings::placement(Window::Viewer, Placement::ToolbarVisible)),
             u"False"_s);
    a.mnuViewStatusbar->trigger();
    QCOMPARE(settings_->get(settings::placement(Window::Viewer, Placement::StatusbarVisible)),
             u"True"_s);
    viewer_->resize(ui::toPixels(7200, viewer_.get()), ui::toPixels(5000, viewer_.get()));
    a.mnuFileClose->trigger();
    QVERIFY(!viewer_->isVisible());
    QCOMPARE(settings_->getInt(settings::placement(Window::Viewer, Placement::Width)), 7200);
    QCOMPARE(settings_->getInt(settings::placement(Window::Viewer, Placement::WindowState)), 0);
}

void tst_frmViewer::addToContactsStoresSenderAndRecipient() {
    navigate({add(kGeneral, 10, u"Aihe"_s, 0, 0, u"Pekka & Co"_s)}, 0);
    viewer_ = makeViewer();
    QSignalSpy added(viewer_.get(), &ui::frmViewer::contactAdded);
    viewer_->ShowMessage();
    const ui::ViewerActions& a = viewer_->actions();
    QCOMPARE(a.mnuAdd[1]->text(), u"Pekka && Co"_s);
    a.mnuAdd[0]->trigger();
    a.mnuAdd[1]->trigger();
    QCOMPARE(added.count(), 2);
    const QList<store::ContactRecord> all = contacts_->contacts();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].name, u"Maija Meikäläinen"_s);
    QCOMPARE(all[1].name, u"Pekka & Co"_s);
    for (const store::ContactRecord& r : all) {
        QCOMPARE(r.bbs, u"Testi BBS"_s);
        QCOMPARE(r.email, u" "_s);
        QCOMPARE(r.data, u"Uusi osoite"_s);
    }

    // Without a contacts book (it could not be opened) the items are out of reach.
    contacts_.reset();
    viewer_ = makeViewer();
    viewer_->ShowMessage();
    QVERIFY(!viewer_->actions().mnuFileAddToContact->isEnabled());
    QVERIFY(!viewer_->actions().mnuFileContacts->isEnabled());
}

void tst_frmViewer::ansiColoursFixedFontAndEscape() {
    const QString art = u"\x1b[1;36m\u2554\u2550\u2557\x1b[0m\r\n\x1b[41mX\x1b[3Cy\x1b[2J"_s;
    const qint64 key = add(kGeneral, 10, u"Taidetta"_s, 0, 0, u"(kaikki)"_s, art);
    navigate({key}, 0);
    viewer_ = makeViewer();
    viewer_->show();
    viewer_->ShowMessage();
    const ui::ViewerActions& a = viewer_->actions();
    auto* box = child<QPlainTextEdit>(u"txtBody"_s);
    auto* colours = viewer_->findChild<QAction*>(u"mnuViewAnsi"_s);
    auto* fixed = viewer_->findChild<QAction*>(u"mnuViewFixedFont"_s);
    QVERIFY(colours && colours->isChecked());
    QVERIFY(fixed && fixed->isChecked());
    QVERIFY(QFontInfo(box->font()).fixedPitch());

    // The text holds no escape; the colours are in the formats.
    QCOMPARE(body(), u"\u2554\u2550\u2557\nX   y"_s);
    QTextCursor cursor(box->document());
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(0x55, 0xFF, 0xFF));
    cursor.setPosition(5);
    QCOMPARE(cursor.charFormat().background().color(), QColor(0xAA, 0x00, 0x00));
    // Quoting takes the shown text.
    QString quoted;
    connect(viewer_.get(), &ui::frmViewer::replyRequested, this,
            [&quoted](const QString&, const QString&, const QString&, const QString& text) {
                quoted = text;
            });
    a.mnuMsgReply->trigger();
    QCOMPARE(quoted, u"\u2554\u2550\u2557\r\nX   y"_s);

    colours->trigger();
    QCOMPARE(settings_->get(store::settings::ShowAnsiColours), u"0"_s);
    QCOMPARE(body(), u"\u2554\u2550\u2557\nX   y"_s);
    cursor = QTextCursor(box->document());
    cursor.setPosition(1);
    QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::ForegroundBrush));

    fixed->trigger();
    QCOMPARE(settings_->get(store::settings::FixedWidthFont), u"0"_s);
    QCOMPARE(box->font().family(), u"Arial"_s);

    viewer_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer_.get()));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!viewer_->isVisible());
}

void tst_frmViewer::menusHaveUniqueKeysAndCtrlWCloses_data() {
    QTest::addColumn<QString>("focused");
    QTest::newRow("body") << u"txtBody"_s;
    QTest::newRow("subject") << u"txtSubj"_s;
}

void tst_frmViewer::menusHaveUniqueKeysAndCtrlWCloses() {
    QFETCH(QString, focused);
    navigate({add(kGeneral, 10, u"Alku"_s, 0, 0, u"(kaikki)"_s, u"Hei"_s)}, 0);
    viewer_ = makeViewer();
    viewer_->ShowMessage();
    const QStringList clashes = test::accessKeyClashes(*viewer_);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
    viewer_->show();
    viewer_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer_.get()));
    QWidget* field = viewer_->findChild<QWidget*>(focused);
    QVERIFY(field);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!viewer_->isVisible());
}

QTEST_MAIN(tst_frmViewer)
#include "tst_frmViewer.moc"
