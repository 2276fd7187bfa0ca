#include "TestEnvironment.h"

#include "compose/Tagline.h"
#include "store/SettingsCatalog.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

class tst_Tagline : public QObject {
    Q_OBJECT

private slots:
    void initials_data();
    void initials();
    void taglinesAreNumberedFromZero();
};

void tst_Tagline::initials_data() {
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("initials");
    QTest::newRow("first and last name") << u"Matti Virtanen"_s << u"MV"_s;
    QTest::newRow("hyphen in the first name") << u"Matti-Pekka Virtanen"_s << u"MPV"_s;
    QTest::newRow("blank at the end") << u"Matti Virtanen "_s << u"MV"_s;
    QTest::newRow("other separators") << u"a+b&c/d\\e"_s << u"abcde"_s;
    QTest::newRow("one name") << u"Sysop"_s << u"S"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_Tagline::initials() {
    QFETCH(QString, sender);
    QFETCH(QString, initials);
    QCOMPARE(compose::Initials(sender), initials);
}

void tst_Tagline::taglinesAreNumberedFromZero() {
    test::TestEnvironment env;
    store::SettingsStore settings(env.path(u"rilo.ini"_s));
    QCOMPARE(compose::StoreTagline(settings, u"Matti Virtanen"_s, u"Hyvä sanottu."_s),
             u"MV> Hyvä sanottu."_s);
    // No selection: the initials and "> " alone.
    compose::StoreTagline(settings, u"Maija Mehiläinen"_s, QString());
    QCOMPARE(settings.get(store::settings::Tags), u"2"_s);
    QCOMPARE(settings.readList(store::settings::TagList),
             (QStringList{u"MV> Hyvä sanottu."_s, u"MM> "_s}));
}

QTEST_GUILESS_MAIN(tst_Tagline)
#include "tst_Tagline.moc"
