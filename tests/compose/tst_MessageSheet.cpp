#include "compose/MessageSheet.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

class tst_MessageSheet : public QObject {
    Q_OBJECT

private slots:
    void textWithAndWithoutHeaders_data();
    void textWithAndWithoutHeaders();
};

void tst_MessageSheet::textWithAndWithoutHeaders_data() {
    QTest::addColumn<bool>("withHeaders");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text only") << false << u"Hei,\r\n\r\nterve\r\n"_s;
    QTest::newRow("header block and text") << true
                                           << u"BBS          : Testi BBS\r\n"
                                              u"Päiväys      : 15.12.2026 9:30\r\n"
                                              u"Lähettäjä    : Matti Meikäläinen\r\n"
                                              u"Vastaanottaja: (kaikki)\r\n"
                                              u"Aihe         : Kokous\r\n"
                                              u"\r\n"
                                              u"Hei,\r\n\r\nterve\r\n"_s;
}

void tst_MessageSheet::textWithAndWithoutHeaders() {
    QFETCH(bool, withHeaders);
    QFETCH(QString, expected);
    const compose::MessageSheet sheet{u"Testi BBS"_s, u"15.12.2026 9:30"_s, u"Matti Meikäläinen"_s,
                                      u"(kaikki)"_s,  u"Kokous"_s,          u"Hei,\n\r\nterve"_s};
    QCOMPARE(sheet.text(withHeaders), expected);
}

QTEST_GUILESS_MAIN(tst_MessageSheet)
#include "tst_MessageSheet.moc"
