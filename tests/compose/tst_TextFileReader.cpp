#include "TestEnvironment.h"

#include "compose/TextFileReader.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

class tst_TextFileReader : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void unreadableFileGivesNothing();
};

void tst_TextFileReader::reads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ibmPc");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << QByteArray("p\xc3\xa4iv\xc3\xa4\r\nrivi") << false
                           << u"päivä\nrivi"_s;
    QTest::newRow("not UTF-8: Windows-1252")
        << QByteArray("p\xe4iv\xe4 \x80") << false << u"päivä €"_s;
    QTest::newRow("IBM PC letters with the IBM PC filter")
        << QByteArray("\x84\x94\x8e\x99") << true << u"äöÄÖ"_s;
    QTest::newRow("IBM PC letters with the first filter")
        << QByteArray("\x84\x94") << false << u"\u201e\u201d"_s;
}

void tst_TextFileReader::reads() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ibmPc);
    QFETCH(QString, text);
    test::TestEnvironment env;
    QVERIFY(test::writeFile(env.path(u"a.txt"_s), bytes));
    QCOMPARE(compose::ReadTextFile(env.path(u"a.txt"_s), ibmPc), text);
}

void tst_TextFileReader::unreadableFileGivesNothing() {
    test::TestEnvironment env;
    QVERIFY(!compose::ReadTextFile(env.path(u"missing.txt"_s), false));
}

QTEST_GUILESS_MAIN(tst_TextFileReader)
#include "tst_TextFileReader.moc"
