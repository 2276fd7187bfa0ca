#include "ui/main/frmSplash.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using rilo::ui::frmSplash;

class tst_frmSplash : public QObject {
    Q_OBJECT

private slots:
    void versionText_data();
    void versionText();
    void aboutAndSplash();
};

void tst_frmSplash::versionText_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the package's version") << u"1.0.0"_s << u"Versio 1.0.0"_s;
    QTest::newRow("two-digit parts") << u"2.10.37"_s << u"Versio 2.10.37"_s;
    QTest::newRow("missing patch") << u"3.2"_s << u"Versio 3.2.0"_s;
}

void tst_frmSplash::versionText() {
    QFETCH(QString, version);
    QFETCH(QString, expected);
    QCOMPARE(frmSplash::versionText(version), expected);
}

void tst_frmSplash::aboutAndSplash() {
    frmSplash about;
    auto* name = about.findChild<QLabel*>(u"lblAppName"_s);
    auto* version = about.findChild<QLabel*>(u"lblVersion"_s);
    auto* maker = about.findChild<QLabel*>(u"lblManufacturer"_s);
    auto* ok = about.findChild<QPushButton*>(u"cmdOK"_s);
    QVERIFY(name && version && maker && ok);
    QCOMPARE(name->text(), u"rilo"_s);
    QCOMPARE(version->text(), frmSplash::versionText(QStringLiteral(RILO_VERSION)));
    QVERIFY(about.windowFlags().testFlag(Qt::FramelessWindowHint));
    about.show();
    QVERIFY(ok->isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(about.result(), int(QDialog::Accepted));
    QVERIFY(!about.isVisible());

    frmSplash splash;
    splash.showAsSplash();
    QVERIFY(splash.isVisible());
    QVERIFY(!splash.isModal());
    QVERIFY(!splash.findChild<QPushButton*>(u"cmdOK"_s)->isVisible());
}

QTEST_MAIN(tst_frmSplash)
#include "tst_frmSplash.moc"
