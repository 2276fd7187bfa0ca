#include "TestEnvironment.h"

#include "compose/EditorSetup.h"
#include "store/SessionCodes.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using compose::EditorSetup;
using compose::PrivateRule;

Q_DECLARE_METATYPE(rilo::compose::PrivateRule)

class tst_EditorSetup : public QObject {
    Q_OBJECT

private slots:
    void sendersAreTheUserAndTheAliases_data();
    void sendersAreTheUserAndTheAliases();
    void recipientsAreThisMailSystemsContactsSorted();
    void writableAreasInTableOrder();
    void subjectLimit_data();
    void subjectLimit();
    void areaRules_data();
    void areaRules();
};

void tst_EditorSetup::sendersAreTheUserAndTheAliases_data() {
    QTest::addColumn<QString>("aliases");
    QTest::addColumn<QStringList>("senders");
    QTest::newRow("no aliases") << QString() << QStringList{u"Matti"_s};
    QTest::newRow("three lines") << u"Alias Yksi\r\nAlias Kaksi\r\nKolmas"_s
                                 << QStringList{u"Matti"_s, u"Alias Yksi"_s, u"Alias Kaksi"_s,
                                                u"Kolmas"_s};
    QTest::newRow("final line break")
        << u"Alias Yksi\r\n"_s << QStringList{u"Matti"_s, u"Alias Yksi"_s};
}

void tst_EditorSetup::sendersAreTheUserAndTheAliases() {
    QFETCH(QString, aliases);
    QFETCH(QStringList, senders);
    QCOMPARE(EditorSetup::senders(u"Matti"_s, aliases), senders);
}

void tst_EditorSetup::recipientsAreThisMailSystemsContactsSorted() {
    test::TestEnvironment env;
    store::ContactsDatabase contacts(env.path(u"rilo.pbk"_s));
    auto add = [&](int type, const QString& bbs, const QString& name) {
        store::ContactRecord r;
        r.type = type;
        r.bbs = bbs;
        r.name = name;
        contacts.addContact(r);
    };
    add(store::ContactRecord::Person, u"Alpha;Beta;"_s, u"Östen"_s);
    add(store::ContactRecord::Person, u"Gamma;"_s, u"Muualla"_s);
    add(store::ContactRecord::MailingList, u" "_s, u"Kerho"_s);
    add(store::ContactRecord::Person, u"ALPHA"_s, u"aapo"_s);
    add(store::ContactRecord::Person, u"Alpha;"_s, u"Zeta"_s);
    QCOMPARE(EditorSetup::recipients(&contacts, u"alpha"_s),
             (QStringList{u"aapo"_s, u"Kerho"_s, u"Zeta"_s, u"Östen"_s}));
    QCOMPARE(EditorSetup::recipients(nullptr, u"alpha"_s), QStringList());
}

void tst_EditorSetup::writableAreasInTableOrder() {
    const QList<store::AreaRecord> areas = {
        {1, u"Luku"_s, 3, 2 | 4 | 64}, {2, u"Yleinen"_s, 1, 1 | 2 | 4}, {3, u"Muu"_s, 0, 1}};
    const QList<store::AreaRecord> writable = EditorSetup::writableAreas(areas);
    QCOMPARE(writable.size(), 2);
    QCOMPARE(writable.at(0).name, u"Yleinen"_s);
    QCOMPARE(writable.at(1).name, u"Muu"_s);
}

void tst_EditorSetup::subjectLimit_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("pcboard");
    QTest::addColumn<int>("limit");
    QTest::newRow("QWK") << store::packetformat::Qwk << false << 25;
    QTest::newRow("QWK with extended lines") << store::packetformat::Qwk << true << 60;
    QTest::newRow("OMEN") << store::packetformat::Omen << false << 72;
    QTest::newRow("OMEN, extended flag") << store::packetformat::Omen << true << 72;
    QTest::newRow("unknown format") << 0 << true << 0;
}

void tst_EditorSetup::subjectLimit() {
    QFETCH(int, format);
    QFETCH(bool, pcboard);
    QFETCH(int, limit);
    store::SessionRecord session;
    session.format = format;
    session.pcboard = pcboard;
    QCOMPARE(EditorSetup::subjectLimit(session), limit);
}

void tst_EditorSetup::areaRules_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("senderEnabled");
    QTest::addColumn<PrivateRule>("privateMark");
    QTest::newRow("QWK area") << 71 << false << PrivateRule::Free;
    QTest::newRow("private only, aliases") << 1 + 4 + 32 << true << PrivateRule::ForcedOn;
    QTest::newRow("public only") << 1 + 2 << false << PrivateRule::ForcedOff;
    QTest::newRow("neither") << 1 + 32 << true << PrivateRule::Unchanged;
}

void tst_EditorSetup::areaRules() {
    QFETCH(int, status);
    QFETCH(bool, senderEnabled);
    QFETCH(PrivateRule, privateMark);
    const compose::AreaRules rules = EditorSetup::areaRules(status);
    QCOMPARE(rules.senderEnabled, senderEnabled);
    QCOMPARE(rules.privateMark, privateMark);
}

QTEST_GUILESS_MAIN(tst_EditorSetup)
#include "tst_EditorSetup.moc"
