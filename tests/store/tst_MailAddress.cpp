#include "store/MailAddress.h"
#include "store/SettingsCatalog.h"

#include <QTest>

using namespace rilo::store;
using namespace Qt::StringLiterals;

class tst_MailAddress : public QObject {
    Q_OBJECT

private slots:
    void proposal_data();
    void proposal();
    void defaultDomain();
};

void tst_MailAddress::proposal_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("bbs");
    QTest::addColumn<QString>("address");
    const QString mbnet = u"MikroBitti - MBnet"_s;
    QTest::newRow("finnish letters") << u"Äke Öhman"_s << mbnet << u"ake.ohman@mbnet.fi"_s;
    QTest::newRow("every blank and letter")
        << u"Åsa  Mäki Nyström"_s << mbnet << u"asa..maki.nystrom@mbnet.fi"_s;
    QTest::newRow("other letters kept") << u"Ülle Ægir"_s << mbnet << u"ülle.ægir@mbnet.fi"_s;
    QTest::newRow("other system") << u"Äke Öhman"_s << u"Kotiboksi"_s << QString();
    QTest::newRow("name of system is exact")
        << u"Äke Öhman"_s << u"mikrobitti - mbnet"_s << QString();
    QTest::newRow("no user name") << QString() << mbnet << QString();
}

void tst_MailAddress::proposal() {
    QFETCH(QString, user);
    QFETCH(QString, bbs);
    QFETCH(QString, address);
    QCOMPARE(proposedEmailAddress(user, bbs, u"mbnet.fi"_s), address);
}

void tst_MailAddress::defaultDomain() {
    QCOMPARE(proposedEmailAddress(u"Aku"_s, kMbnetSystemName, settings::MbnetMailDomain.fallback),
             u"aku@mbnet.fi"_s);
}

QTEST_GUILESS_MAIN(tst_MailAddress)
#include "tst_MailAddress.moc"
