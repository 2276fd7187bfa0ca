#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "compose/NameCheck.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using Answer = store::Dialogs::Answer;

class tst_NameCheck : public QObject {
    Q_OBJECT

private slots:
    void asksOnlyAboutUnknownNames();
    void noAddsNothing();
};

void tst_NameCheck::asksOnlyAboutUnknownNames() {
    test::TestEnvironment env;
    store::ContactsDatabase contacts(env.path(u"rilo.pbk"_s));
    contacts.addPersonFromMessage(u"Tuttu Nimi"_s, u"Alpha;"_s);
    contacts.addPersonFromMessage(u"Muualta"_s, u"Gamma"_s);
    test::ScriptedDialogs dialogs;
    dialogs.answers = {Answer::Yes, Answer::No};

    compose::NameCheck check(contacts, dialogs);
    const QStringList added =
        check.run(u"(kaikki); tuttu nimi; Uusi Henkilö; Muualta;"_s, u"ALPHA"_s);

    QCOMPARE(added, QStringList{u"Uusi Henkilö"_s});
    QCOMPARE(dialogs.questions.size(), 2);
    QCOMPARE(dialogs.questions.at(0).text,
             u"Nimeä 'Uusi Henkilö' ei löydy. Haluatko että se lisätään osoitteistoon?"_s);
    QCOMPARE(dialogs.questions.at(0).icon, store::Dialogs::Icon::Exclamation);
    QCOMPARE(dialogs.questions.at(1).text,
             u"Nimeä 'Muualta' ei löydy. Haluatko että se lisätään osoitteistoon?"_s);
    const std::optional<store::ContactRecord> person =
        contacts.findPerson(u"Uusi Henkilö"_s, u"ALPHA"_s);
    QVERIFY(person);
    QCOMPARE(person->type, int(store::ContactRecord::Person));
    QCOMPARE(person->bbs, u"ALPHA"_s);
    QCOMPARE(person->email, u" "_s);
    QCOMPARE(person->url, u" "_s);
    QCOMPARE(person->data, u"Uusi osoite"_s);
    QCOMPARE(contacts.contacts().size(), 3);
}

void tst_NameCheck::noAddsNothing() {
    test::TestEnvironment env;
    store::ContactsDatabase contacts(env.path(u"rilo.pbk"_s));
    test::ScriptedDialogs dialogs;
    dialogs.answers = {Answer::No};
    compose::NameCheck check(contacts, dialogs);
    QVERIFY(check.run(u"Vieras"_s, u"Alpha"_s).isEmpty());
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(contacts.contacts().isEmpty());
    // "(kaikki)" alone is never asked about.
    QVERIFY(check.run(u"(kaikki)"_s, u"Alpha"_s).isEmpty());
    QCOMPARE(dialogs.questions.size(), 1);
}

QTEST_GUILESS_MAIN(tst_NameCheck)
#include "tst_NameCheck.moc"
