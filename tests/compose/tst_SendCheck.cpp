#include "compose/SendCheck.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using compose::SendCheck;
using Icon = store::Dialogs::Icon;

Q_DECLARE_METATYPE(rilo::compose::SendCheck::Field)
Q_DECLARE_METATYPE(rilo::store::Dialogs::Icon)

class tst_SendCheck : public QObject {
    Q_OBJECT

private slots:
    void checksInOrder_data();
    void checksInOrder();
};

void tst_SendCheck::checksInOrder_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("hasArea");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<SendCheck::Field>("field");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Icon>("icon");
    const QString s = u"x"_s;
    QTest::newRow("no sender, nothing else either")
        << QString() << QString() << false << QString() << QString() << SendCheck::Field::From
        << u"Anna viestin lähettäjä."_s << Icon::Exclamation;
    QTest::newRow("no recipient") << s << QString() << true << s << s << SendCheck::Field::To
                                  << u"Anna viestin vastaanottaja."_s << Icon::Exclamation;
    QTest::newRow("no area") << s << s << false << QString() << s << SendCheck::Field::Area
                             << u"Valitse alue, johon viesti kirjoitetaan."_s << Icon::Exclamation;
    QTest::newRow("no subject") << s << s << true << QString() << QString()
                                << SendCheck::Field::Subject << u"Anna viestin aihe."_s
                                << Icon::Exclamation;
    QTest::newRow("empty body") << s << s << true << s << QString() << SendCheck::Field::Body
                                << u"Et voi lähettää tyhjää viestiä."_s << Icon::Stop;
    const QString mixed = u"Vastaanottaja \u201d(KAIKKI)SYSOP\u201d ei kelpaa: kirjoita joko "
                          u"(kaikki) tai vastaanottajan nimi, ei molempia."_s;
    QTest::newRow("everybody with a name typed after it")
        << s << u"(KAIKKI)SYSOP"_s << true << s << s << SendCheck::Field::To << mixed
        << Icon::Exclamation;
    QTest::newRow("everybody with a name, as one entry of a list")
        << s << u"Maija; (KAIKKI)SYSOP"_s << false << s << s << SendCheck::Field::To << mixed
        << Icon::Exclamation;
    QTest::newRow("everybody alone, any case")
        << s << u"(KAIKKI)"_s << true << s << s << SendCheck::Field::None << QString()
        << Icon::Exclamation;
    QTest::newRow("everybody and a person as list entries")
        << s << u"(kaikki); Maija"_s << true << s << s << SendCheck::Field::None << QString()
        << Icon::Exclamation;
    QTest::newRow("blanks are text") << u" "_s << u" "_s << true << u" "_s << u" "_s
                                     << SendCheck::Field::None << QString() << Icon::Exclamation;
}

void tst_SendCheck::checksInOrder() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, hasArea);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(SendCheck::Field, field);
    QFETCH(QString, message);
    QFETCH(Icon, icon);
    compose::OutgoingMessage m;
    m.from = from;
    m.to = to;
    if (hasArea)
        m.area = 0;
    m.subject = subject;
    m.body = body;
    const SendCheck::Result result = SendCheck::check(m);
    QCOMPARE(result.field, field);
    QCOMPARE(result.ok(), field == SendCheck::Field::None);
    if (!result.ok()) {
        QCOMPARE(result.message, message);
        QCOMPARE(result.icon, icon);
    }
}

QTEST_GUILESS_MAIN(tst_SendCheck)
#include "tst_SendCheck.moc"
