#include "MenuKeys.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "compose/FormatCodeExpander.h"
#include "compose/MessageDraft.h"
#include "session/OpenSession.h"
#include "store/Database.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "ui/contacts/ContactListModel.h"
#include "ui/contacts/ContactsActions.h"
#include "ui/contacts/frmContactEntry.h"
#include "ui/contacts/frmContacts.h"
#include "ui/editor/EditorActions.h"
#include "ui/editor/frmEditor.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace rilo;
using namespace Qt::StringLiterals;
using Icon = store::Dialogs::Icon;
using Mode = ui::frmContacts::Mode;

namespace {

class FixedClock : public store::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 15), QTime(9, 30), Qt::UTC); }
};

constexpr int kReadOnly = 7;
constexpr int kGeneral = 1;
const QString kBbs = u"Testi BBS"_s;

} // namespace

class tst_frmContacts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyBookOffersOnlyNewPerson();
    void newMessageToSelectedEntries_data();
    void newMessageToSelectedEntries();
    void newMessageWithoutWritableArea();
    void recipientsModeCollectsAndRemoves();
    void listedInFinnishOrder();
    void editorPickerOkAndCancel_data();
    void editorPickerOkAndCancel();
    void typedListNameIsSentToItsMembers();
    void entryValidation_data();
    void entryValidation();
    void emailKeyFilter();
    void enterInTheMemberBoxAddsTheMember();
    void newPersonAndMailingListAreStored();
    void maximisedCloseStoresOnlyTheState();

private:
    void makeSession(bool writable);
    std::unique_ptr<ui::frmContacts> window(Mode mode);
    void selectRows(ui::frmContacts& w, const QStringList& names);
    qint64 addPerson(const QString& name, const QString& bbs = kBbs);

    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<store::SettingsStore> settings_;
    std::unique_ptr<session::OpenSession> session_;
    std::unique_ptr<store::ContactsDatabase> contacts_;
    test::ScriptedDialogs dialogs_;
    FixedClock clock_;
    QList<QPair<int, QString>> newMessages_;
    std::function<void(ui::frmContactEntry&)> runEntry_;
};

void tst_frmContacts::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    settings_ = std::make_unique<store::SettingsStore>(env_->path(u"rilo.ini"_s));
    settings_->saveList(store::settings::BbsList, {kBbs, u"Toinen"_s, u"Ääni"_s});
    contacts_ = std::make_unique<store::ContactsDatabase>(env_->path(u"rilo.pbk"_s));
    dialogs_ = test::ScriptedDialogs();
    newMessages_.clear();
    runEntry_ = {};
    makeSession(true);
}

void tst_frmContacts::cleanup() {
    session_.reset();
    contacts_.reset();
    settings_.reset();
    env_.reset();
}

void tst_frmContacts::makeSession(bool writable) {
    using namespace store;
    session_.reset();
    const QString path = env_->path(writable ? u"w.dks"_s : u"r.dks"_s);
    {
        SessionDatabase::create(path);
        SessionDatabase db(path);
        SessionRecord record;
        record.bbsName = kBbs;
        record.user = u"Matti"_s;
        record.format = packetformat::Qwk;
        db.saveSession(record);
        db.addArea({0, u"Vain luku"_s, kReadOnly, 2 | 4 | 64});
        if (writable)
            db.addArea({0, u"Yleinen"_s, kGeneral, areastatus::Qwk});
    }
    session_ = std::make_unique<session::OpenSession>(path);
}

std::unique_ptr<ui::frmContacts> tst_frmContacts::window(Mode mode) {
    ui::ContactsServices services{*contacts_, *session_, *settings_, dialogs_};
    services.newMessage = [this](int area, const QString& recipient) {
        newMessages_.append({area, recipient});
    };
    services.runEntry = [this](ui::frmContactEntry& dialog) {
        if (runEntry_)
            runEntry_(dialog);
    };
    return std::make_unique<ui::frmContacts>(std::move(services), mode);
}

qint64 tst_frmContacts::addPerson(const QString& name, const QString& bbs) {
    return contacts_->addPersonFromMessage(name, bbs);
}

void tst_frmContacts::selectRows(ui::frmContacts& w, const QStringList& names) {
    QItemSelectionModel* selection = w.lvContacts()->selectionModel();
    selection->clearSelection();
    for (const QString& name : names) {
        bool found = false;
        for (int row = 0; row < w.model()->rowCount(); ++row) {
            if (w.model()->entry(row).name == name) {
                selection->select(w.model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
                selection->setCurrentIndex(w.model()->index(row, 0), QItemSelectionModel::NoUpdate);
                found = true;
            }
        }
        QVERIFY2(found, qPrintable(name));
    }
}

void tst_frmContacts::emptyBookOffersOnlyNewPerson() {
    auto w = window(Mode::Browse);
    ui::ContactsActions& a = w->actions();
    QCOMPARE(w->windowTitle(), u"Osoitteisto"_s);
    QCOMPARE(w->model()->rowCount(), 0);
    QVERIFY(!w->lvContacts()->isEnabled());
    QVERIFY(a.mnuFileNew->isEnabled());
    QVERIFY(a.mnuFileNewMailingList->isEnabled() && a.mnuFileNewMailingList->isVisible());
    for (QAction* action : {a.mnuFileNewMsg, a.mnuFileProperties, a.mnuFileDelete})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    QVERIFY(w->lvRecipients()->isHidden());
}

void tst_frmContacts::newMessageToSelectedEntries_data() {
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("recipient");
    QTest::newRow("three persons") << QStringList{u"C"_s, u"A"_s, u"B"_s} << u"A; B; C"_s;
    QTest::newRow("mailing list") << QStringList{u"Kerho"_s} << u"Maija; Matti"_s;
}

void tst_frmContacts::newMessageToSelectedEntries() {
    QFETCH(QStringList, selected);
    QFETCH(QString, recipient);
    for (const QString& name : {u"A"_s, u"B"_s, u"C"_s})
        addPerson(name);
    addPerson(u"Muualla"_s, u"Toinen"_s);
    store::ContactRecord list;
    list.type = store::ContactRecord::MailingList;
    list.bbs = u" "_s;
    list.name = u"Kerho"_s;
    list.members = u"Maija;Matti"_s;
    contacts_->addContact(list);

    auto w = window(Mode::Browse);
    QCOMPARE(w->model()->rowCount(), 4);
    selectRows(*w, selected);
    QVERIFY(w->actions().mnuFileNewMsg->isEnabled());
    w->actions().mnuFileNewMsg->trigger();
    QCOMPARE(newMessages_.size(), 1);
    QCOMPARE(newMessages_.first().first, kGeneral);
    QCOMPARE(newMessages_.first().second, recipient);
}

void tst_frmContacts::newMessageWithoutWritableArea() {
    makeSession(false);
    addPerson(u"A"_s);
    auto w = window(Mode::Browse);
    selectRows(*w, {u"A"_s});
    w->actions().mnuFileNewMsg->trigger();
    QVERIFY(newMessages_.isEmpty());
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages.first().icon, Icon::Stop);
    QCOMPARE(dialogs_.messages.first().owner, w.get());
}

void tst_frmContacts::recipientsModeCollectsAndRemoves() {
    addPerson(u"Anna"_s);
    addPerson(u"Pekka"_s);
    auto w = window(Mode::Recipients);
    QCOMPARE(w->windowTitle(), u"Valitse vastaanottajat"_s);
    QVERIFY(!w->lvRecipients()->isHidden());
    QVERIFY(!w->actions().mnuView->menuAction()->isVisible());
    selectRows(*w, {u"Anna"_s});
    emit w->lvContacts()->doubleClicked(w->lvContacts()->currentIndex());
    w->actions().popupAddToRecipients->trigger();
    selectRows(*w, {u"Pekka"_s});
    emit w->lvContacts()->doubleClicked(w->lvContacts()->currentIndex());
    QCOMPARE(w->recipients(), (QStringList{u"Anna"_s, u"Anna"_s, u"Pekka"_s}));

    w->lvRecipients()->setCurrentRow(1);
    w->actions().mnuFileDelete->trigger();
    QCOMPARE(w->recipients(), (QStringList{u"Anna"_s, u"Pekka"_s}));
    QCOMPARE(contacts_->contacts().size(), 2);
    QCOMPARE(w->model()->rowCount(), 2);

    // The same with the buttons between the lists.
    auto* add = w->findChild<QPushButton*>(u"cmdAdd"_s);
    auto* remove = w->findChild<QPushButton*>(u"cmdRemove"_s);
    QVERIFY(add && remove && !add->isHidden() && !remove->isHidden());
    selectRows(*w, {u"Pekka"_s});
    add->click();
    QCOMPARE(w->recipients(), (QStringList{u"Anna"_s, u"Pekka"_s, u"Pekka"_s}));
    w->lvRecipients()->setCurrentRow(0);
    QVERIFY(remove->isEnabled());
    remove->click();
    QCOMPARE(w->recipients(), (QStringList{u"Pekka"_s, u"Pekka"_s}));
}

void tst_frmContacts::listedInFinnishOrder() {
    for (const QString& name : {u"Östen"_s, u"anna"_s, u"Zacharias"_s, u"Åke"_s, u"Bertta"_s})
        addPerson(name);
    auto w = window(Mode::Browse);
    QStringList shown;
    for (int row = 0; row < w->model()->rowCount(); ++row)
        shown.append(w->model()->entry(row).name);
    QCOMPARE(shown, (QStringList{u"anna"_s, u"Bertta"_s, u"Zacharias"_s, u"Åke"_s, u"Östen"_s}));
    QVERIFY(w->findChild<QPushButton*>(u"cmdAdd"_s)->isHidden());
    const QStringList clashes = test::accessKeyClashes(*w);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
}

void tst_frmContacts::editorPickerOkAndCancel_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shownToPicker");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");
    QTest::newRow("ok adds") << u"Anna"_s << QStringList{u"Anna"_s} << false
                             << QStringList{u"Pekka"_s} << true << u"Anna; Pekka"_s;
    QTest::newRow("cancel keeps") << u"Anna"_s << QStringList{u"Anna"_s} << false
                                  << QStringList{u"Pekka"_s} << false << u"Anna"_s;
    QTest::newRow("everybody not shown")
        << u"(kaikki)"_s << QStringList{} << false << QStringList{u"Pekka"_s} << true << u"Pekka"_s;
    QTest::newRow("all removed") << u"Anna"_s << QStringList{u"Anna"_s} << true << QStringList{}
                                 << true << u"(kaikki)"_s;
    QTest::newRow("list expands") << QString() << QStringList{} << false << QStringList{u"Kerho"_s}
                                  << true << u"Maija; Matti"_s;
}

void tst_frmContacts::editorPickerOkAndCancel() {
    QFETCH(QString, typed);
    QFETCH(QStringList, shownToPicker);
    QFETCH(bool, clear);
    QFETCH(QStringList, picked);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    addPerson(u"Anna"_s);
    addPerson(u"Pekka"_s);
    store::ContactRecord list;
    list.type = store::ContactRecord::MailingList;
    list.bbs = u" "_s;
    list.name = u"Kerho"_s;
    list.members = u"Maija;Matti"_s;
    contacts_->addContact(list);

    compose::FormatCodeExpander expander(*settings_, clock_, [] { return 0.0; });
    ui::EditorServices services{
        *session_, *settings_, dialogs_, contacts_.get(), clock_, expander, {}, {}, {}, {}};
    QStringList seen;
    services.runRecipientPicker = [&](ui::frmContacts& picker) {
        seen = picker.recipients();
        if (clear) {
            while (!picker.recipients().isEmpty()) {
                picker.lvRecipients()->setCurrentRow(0);
                picker.actions().mnuFileDelete->trigger();
            }
        }
        for (const QString& name : picked) {
            selectRows(picker, {name});
            picker.actions().popupAddToRecipients->trigger();
        }
        picker.findChild<QPushButton*>(ok ? u"cmdOK"_s : u"cmdCancel"_s)->click();
    };
    ui::frmEditor editor(std::move(services));
    auto* to = editor.findChild<QComboBox*>(u"comTo"_s);
    to->setEditText(typed);
    QVERIFY(editor.actions().mnuToolsRecipients->isEnabled());
    editor.actions().mnuToolsRecipients->trigger();
    QCOMPARE(seen, shownToPicker);
    QCOMPARE(to->currentText(), result);
    QCOMPARE(contacts_->contacts().size(), 3);
}

void tst_frmContacts::typedListNameIsSentToItsMembers() {
    store::ContactRecord list;
    list.type = store::ContactRecord::MailingList;
    list.bbs = u" "_s;
    list.name = u"Kerho"_s;
    list.members = u"Maija;Matti;Kerho"_s;
    contacts_->addContact(list);
    compose::FormatCodeExpander expander(*settings_, clock_, [] { return 0.0; });
    ui::frmEditor editor(
        {*session_, *settings_, dialogs_, contacts_.get(), clock_, expander, {}, {}, {}, {}});
    compose::MessageDraft draft;
    draft.recipient = u"kerho"_s;
    draft.area = kGeneral;
    draft.subject = u"Kokous"_s;
    draft.body = u"Torstaina.\r\n"_s;
    editor.load(draft);
    QVERIFY(editor.Send());
    QCOMPARE(editor.findChild<QComboBox*>(u"comTo"_s)->currentText(), u"Maija; Matti"_s);
    store::Statement s = session_->database().database().prepare(R"(SELECT "To" FROM "Messages")");
    QVERIFY(s.next());
    QCOMPARE(s.columnText(0), u"Maija; Matti"_s);
}

void tst_frmContacts::entryValidation_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QString>("message");
    QTest::newRow("person without name")
        << 0 << QString() << QStringList{} << u"Sinun täytyy antaa osoitteen näyttönimi."_s;
    QTest::newRow("list without name") << 1 << QString() << QStringList{u"Matti"_s}
                                       << u"Sinun täytyy antaa osoitteen näyttönimi."_s;
    QTest::newRow("list without members")
        << 1 << u"Kerho"_s << QStringList{} << u"Sinun täytyy lisätä postituslistaan jäseniä."_s;
    QTest::newRow("person") << 0 << u"Matti"_s << QStringList{} << QString();
    QTest::newRow("list") << 1 << u"Kerho"_s << QStringList{u"Matti"_s} << QString();
}

void tst_frmContacts::entryValidation() {
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QStringList, members);
    QFETCH(QString, message);
    ui::frmContactEntry dialog({kBbs}, dialogs_);
    session::ContactForm form;
    form.type = type;
    dialog.setForm(form);
    (type == 0 ? dialog.txtName() : dialog.txtMailingListName())->setText(name);
    for (const QString& member : members) {
        dialog.txtMember()->setText(member);
        dialog.cmdMemberAdd()->click();
    }
    dialog.cmdOK()->click();
    if (message.isEmpty()) {
        QVERIFY(dialogs_.messages.isEmpty());
        QCOMPARE(dialog.tag(), QString());
        return;
    }
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages.first().text, message);
    QCOMPARE(dialogs_.messages.first().icon, Icon::Stop);
    QCOMPARE(dialogs_.messages.first().owner, &dialog);
    QCOMPARE(dialog.tag(), u"CANCEL"_s);
    // Everything typed stays.
    QCOMPARE((type == 0 ? dialog.txtName() : dialog.txtMailingListName())->text(), name);
}

void tst_frmContacts::emailKeyFilter() {
    ui::frmContactEntry dialog({kBbs}, dialogs_);
    dialog.setForm({});
    dialog.show();
    QLineEdit* box = dialog.txtEmail();
    box->setFocus();
    QTest::keyClicks(box, u"ma{A_-9.@Z"_s);
    QCOMPARE(box->text(), u"ma{_-9.@"_s);
}

void tst_frmContacts::enterInTheMemberBoxAddsTheMember() {
    ui::frmContactEntry dialog({kBbs}, dialogs_);
    session::ContactForm form;
    form.type = store::ContactRecord::MailingList;
    dialog.setForm(form);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.txtMember()->setFocus();
    QTRY_VERIFY(dialog.txtMember()->hasFocus());
    QTest::keyClicks(dialog.txtMember(), u"Matti"_s);
    QTest::keyClick(dialog.txtMember(), Qt::Key_Return);
    QCOMPARE(dialog.lstMembers()->count(), 1);
    QCOMPARE(dialog.txtMember()->text(), QString());
    QVERIFY(dialog.isVisible());
    dialog.txtMailingListName()->setFocus();
    QTRY_VERIFY(dialog.cmdOK()->isDefault());
}

void tst_frmContacts::newPersonAndMailingListAreStored() {
    auto w = window(Mode::Browse);
    runEntry_ = [](ui::frmContactEntry& dialog) {
        // The session's mail system is checked already.
        QCOMPARE(dialog.form().systems, QStringList{kBbs});
        dialog.txtName()->setText(u"Uusi Henkilö"_s);
        dialog.cmdOK()->click();
    };
    w->actions().mnuFileNew->trigger();
    runEntry_ = [](ui::frmContactEntry& dialog) {
        dialog.txtMailingListName()->setText(u"Kerho"_s);
        for (const QString& member : {u"Pekka"_s, u"Anna"_s, u"Pekka"_s}) {
            dialog.txtMember()->setText(member);
            dialog.cmdMemberAdd()->click();
        }
        dialog.cmdOK()->click();
    };
    w->actions().mnuFileNewMailingList->trigger();
    runEntry_ = [](ui::frmContactEntry& dialog) { dialog.reject(); };
    w->actions().mnuFileNew->trigger();

    const QList<store::ContactRecord> all = contacts_->contacts();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].bbs, kBbs + u';');
    QCOMPARE(all[0].name, u"Uusi Henkilö"_s);
    QCOMPARE(all[0].email, u" "_s);
    QCOMPARE(all[1].type, int(store::ContactRecord::MailingList));
    QCOMPARE(all[1].members, u"Anna;Pekka;Pekka"_s);
    QCOMPARE(w->model()->rowCount(), 2);
    QVERIFY(w->actions().mnuFileProperties->isEnabled());
}

void tst_frmContacts::maximisedCloseStoresOnlyTheState() {
    using store::settings::Placement;
    using store::settings::Window;
    const auto key = [](Placement p) { return store::settings::placement(Window::Contacts, p); };
    settings_->save(key(Placement::Left), 1500);
    settings_->save(key(Placement::Width), 7000);
    {
        auto w = window(Mode::Browse);
        w->showMaximized();
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        w->close();
    }
    QCOMPARE(settings_->getInt(key(Placement::WindowState)), 2);
    QCOMPARE(settings_->getInt(key(Placement::Left)), 1500);
    QCOMPARE(settings_->getInt(key(Placement::Width)), 7000);
    auto again = window(Mode::Browse);
    QVERIFY(again->windowState() & Qt::WindowMaximized);
}

QTEST_MAIN(tst_frmContacts)
#include "tst_frmContacts.moc"
