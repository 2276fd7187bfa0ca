// What the editor warns of before sending: the characters a mail system will get as "?",
// depending on the packet format, the system's character set and whether it reads UTF-8 replies
// with HEADERS.DAT.

#include "TestEnvironment.h"

#include "compose/UnsentCharacters.h"
#include "import/MailSystemRegistry.h"
#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

class tst_UnsentCharacters : public QObject {
    Q_OBJECT

private slots:
    void charactersTheSystemWillNotGet_data();
    void charactersTheSystemWillNotGet();
    void questionNamesEachCharacter();
};

void tst_UnsentCharacters::charactersTheSystemWillNotGet_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("charset");
    QTest::addColumn<bool>("headersDat");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("missing");

    const int qwk = store::packetformat::Qwk;
    const int omen = store::packetformat::Omen;
    // Finnish letters are in every set offered; the sender's, recipient's and subject's letters
    // count as the text's do, each character once in the order met.
    QTest::newRow("QWK 437, Finnish only") << qwk << store::charset::Ibm << false
                                           << u"Hyvää päivää"_s << u"Åland, öljy"_s << QString();
    QTest::newRow("QWK 437, Polish and euro")
        << qwk << store::charset::Ibm << false << u"Łódź"_s << u"10 € ja Łeba €"_s << u"Łź€"_s;
    QTest::newRow("QWK 437: pi would be a line end")
        << qwk << store::charset::Ibm << false << u"π"_s << u"3,14"_s << u"π"_s;
    QTest::newRow("QWK 437 that reads HEADERS.DAT: sent in UTF-8")
        << qwk << store::charset::Ibm << true << u"Łódź"_s << u"10 €"_s << QString();
    QTest::newRow("QWK UTF-8") << qwk << store::charset::Utf8 << false << u"Łódź"_s << u"€"_s
                               << QString();
    QTest::newRow("QWK Latin-1: box drawing and the line-end letter")
        << qwk << store::charset::Latin1 << false << u"ãã"_s << u"─ ok é"_s << u"ã─"_s;
    QTest::newRow("OMEN 437") << omen << store::charset::Ibm << false << u"Łódź"_s << u"ä"_s
                              << u"Łź"_s;
    // An OMEN system takes no HEADERS.DAT, so the flag changes nothing there.
    QTest::newRow("OMEN 437 with the flag")
        << omen << store::charset::Ibm << true << u"€"_s << QString() << u"€"_s;
}

void tst_UnsentCharacters::charactersTheSystemWillNotGet() {
    QFETCH(int, format);
    QFETCH(int, charset);
    QFETCH(bool, headersDat);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QString, missing);
    test::TestEnvironment env;
    store::SettingsStore settings(env.path(u"rilo.ini"_s));
    store::SessionRecord session;
    session.bbsName = u"Testi BBS"_s;
    session.format = format;
    session.charset = charset;
    settings.saveTrueFalse(store::settings::bbsSetting(session.bbsName, importer::kHeadersDatKey),
                           headersDat);

    compose::OutgoingMessage message;
    message.from = u"Matti Meikäläinen"_s;
    message.to = u"Kaikki"_s;
    message.subject = subject;
    message.body = body;
    QCOMPARE(compose::UnsentCharacters::find(message, session, settings), missing);
}

void tst_UnsentCharacters::questionNamesEachCharacter() {
    const QString question = compose::UnsentCharacters::question(u"Ł€"_s, u"Testi BBS"_s);
    QVERIFY(question.contains(u"postijärjestelmään Testi BBS"_s));
    QVERIFY(question.contains(u"(?): Ł €"_s));
}

QTEST_MAIN(tst_UnsentCharacters)
#include "tst_UnsentCharacters.moc"
