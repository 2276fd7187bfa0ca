#include "TestEnvironment.h"

#include "session/ContactForm.h"
#include "store/ContactsDatabase.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

// The entry dialog's record encodings, written to the contacts book and read back.
class tst_ContactForm : public QObject {
    Q_OBJECT

private slots:
    void personRoundTrip();
    void mailingListRoundTrip();
    void personAddedFromAMessage();
    void personWithoutSystemIsUnset();

private:
    store::ContactRecord storeAndRead(const store::ContactRecord& record);
    test::TestEnvironment env_;
    int counter_ = 0;
};

store::ContactRecord tst_ContactForm::storeAndRead(const store::ContactRecord& record) {
    store::ContactsDatabase db(env_.path(u"c%1.pbk"_s.arg(++counter_)));
    const qint64 key = db.addContact(record);
    return db.contact(key).value();
}

void tst_ContactForm::personRoundTrip() {
    session::ContactForm form;
    form.name = u"Matti Meikäläinen"_s;
    form.url = u"http://example.fi/"_s;
    form.systems = {u"Alpha"_s, u"Beta BBS"_s};
    const store::ContactRecord stored = storeAndRead(form.toRecord());
    QCOMPARE(stored.type, int(store::ContactRecord::Person));
    QCOMPARE(stored.bbs, u"Alpha;Beta BBS;"_s);
    QCOMPARE(stored.email, u" "_s);
    QCOMPARE(stored.data, u" "_s);
    QVERIFY(stored.members.isNull());
    const session::ContactForm back = session::ContactForm::fromRecord(stored);
    QCOMPARE(back.name, form.name);
    QCOMPARE(back.email, QString());
    QCOMPARE(back.url, form.url);
    QCOMPARE(back.data, QString());
    QCOMPARE(back.systems, form.systems);
}

void tst_ContactForm::mailingListRoundTrip() {
    session::ContactForm form;
    form.type = store::ContactRecord::MailingList;
    form.name = u"Kerho"_s;
    form.data = u"Torstaisin"_s;
    form.members = {u"Maija"_s, u"Matti"_s, u"Matti"_s};
    const store::ContactRecord stored = storeAndRead(form.toRecord());
    QCOMPARE(stored.type, int(store::ContactRecord::MailingList));
    QCOMPARE(stored.bbs, u" "_s);
    QCOMPARE(stored.email, u" "_s);
    QCOMPARE(stored.url, u" "_s);
    QCOMPARE(stored.members, u"Maija;Matti;Matti"_s);
    const session::ContactForm back = session::ContactForm::fromRecord(stored);
    QCOMPARE(back.members, form.members);
    QCOMPARE(back.data, form.data);
}

void tst_ContactForm::personAddedFromAMessage() {
    store::ContactsDatabase db(env_.path(u"viewer.pbk"_s));
    const qint64 key = db.addPersonFromMessage(u"Anna"_s, u"Alpha"_s);
    session::ContactForm form = session::ContactForm::fromRecord(db.contact(key).value());
    QCOMPARE(form.systems, QStringList{u"Alpha"_s});
    QCOMPARE(form.data, u"Uusi osoite"_s);
    // Saving the edit writes the separator the dialog always writes.
    QCOMPARE(form.toRecord().bbs, u"Alpha;"_s);
}

void tst_ContactForm::personWithoutSystemIsUnset() {
    session::ContactForm form;
    form.name = u"Kukaan"_s;
    store::ContactsDatabase db(env_.path(u"unset.pbk"_s));
    const qint64 key = db.addContact(form.toRecord());
    QVERIFY(db.contact(key)->bbs.isNull());
    QVERIFY(db.listed(u"Alpha"_s).isEmpty());
}

QTEST_APPLESS_MAIN(tst_ContactForm)
#include "tst_ContactForm.moc"
