#include "TestEnvironment.h"

#include "compose/PersonalWordList.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

class tst_PersonalWordList : public QObject {
    Q_OBJECT

private slots:
    void addedWordsAreKeptInTheFile();
    void capitalsOfAListedWord_data();
    void capitalsOfAListedWord();
    void unwritableFileLeavesTheListUnchanged();
};

void tst_PersonalWordList::addedWordsAreKeptInTheFile() {
    test::TestEnvironment env;
    const QString path = env.path(u"Sanasto.txt"_s);
    // A file written elsewhere, without an end to its last line.
    QVERIFY(test::writeFile(path, "kaamosboksi\r\nBBS-yst\xc3\xa4v\xc3\xa4"));
    compose::PersonalWordList list(path);
    QVERIFY(list.contains(u"kaamosboksi"_s));
    QVERIFY(list.add(u"etälukija"_s));
    QVERIFY(list.add(u"etälukija"_s));
    QVERIFY(!list.add(u"  "_s));
    QVERIFY(!list.add(u"kaksi\nriviä"_s));
    QCOMPARE(test::readFile(path),
             QByteArray("kaamosboksi\r\nBBS-yst\xc3\xa4v\xc3\xa4\net\xc3\xa4lukija\n"));

    const compose::PersonalWordList reread(path);
    for (const QString& word : {u"kaamosboksi"_s, u"BBS-ystävä"_s, u"etälukija"_s})
        QVERIFY2(reread.contains(word), qPrintable(word));
}

void tst_PersonalWordList::capitalsOfAListedWord_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("known");
    QTest::newRow("as listed") << u"kaamosboksi"_s << true;
    QTest::newRow("sentence start") << u"Kaamosboksi"_s << true;
    QTest::newRow("all capitals") << u"KAAMOSBOKSI"_s << true;
    QTest::newRow("capital inside") << u"kaamosBoksi"_s << false;
    QTest::newRow("listed with a capital, written small") << u"rilo"_s << false;
    QTest::newRow("listed with a capital") << u"Rilo"_s << true;
}

void tst_PersonalWordList::capitalsOfAListedWord() {
    QFETCH(QString, word);
    QFETCH(bool, known);
    test::TestEnvironment env;
    compose::PersonalWordList list(env.path(u"Sanasto.txt"_s));
    QVERIFY(list.add(u"kaamosboksi"_s));
    QVERIFY(list.add(u"Rilo"_s));
    QCOMPARE(list.contains(word), known);
}

void tst_PersonalWordList::unwritableFileLeavesTheListUnchanged() {
    test::TestEnvironment env;
    compose::PersonalWordList list(env.path(u"ei-ole/Sanasto.txt"_s));
    QVERIFY(!list.add(u"kaamosboksi"_s));
    QVERIFY(!list.contains(u"kaamosboksi"_s));
}

QTEST_GUILESS_MAIN(tst_PersonalWordList)
#include "tst_PersonalWordList.moc"
