#include "TestEnvironment.h"

#include "session/SettingsTagFile.h"
#include "session/SettingsTexts.h"
#include "store/SettingsCatalog.h"

#include <QTest>

using namespace rilo::session;
using namespace Qt::StringLiterals;

class tst_SettingsTexts : public QObject {
    Q_OBJECT

private slots:
    void quotePreview_data();
    void quotePreview();
    void formatCodeReferenceLines();
    void templateLineBreaks_data();
    void templateLineBreaks();
    void bodyCodeIsCaseSensitive();
    void emailKeys_data();
    void emailKeys();
    void tagFile_data();
    void tagFile();
    void unreadableTagFile();
};

void tst_SettingsTexts::quotePreview_data() {
    QTest::addColumn<int>("quoteType");
    QTest::addColumn<QString>("preview");
    QTest::newRow("no quoting") << 0 << QString();
    QTest::newRow("quote") << 1 << u"> Mitä sitten\r\n> sanoikaan\r\n> iso paha susi?"_s;
    QTest::newRow("initials") << 2 << u"TK> Mitä sitten\r\nTK> sanoikaan\r\nTK> iso paha susi?"_s;
    QTest::newRow("unknown") << 3 << QString();
}

void tst_SettingsTexts::quotePreview() {
    QFETCH(int, quoteType);
    QFETCH(QString, preview);
    QCOMPARE(quotePreviewText(quoteType), preview);
}

void tst_SettingsTexts::formatCodeReferenceLines() {
    const QString expected = u"@BODY@\tViestin teksti\r\n"
                             u"\r\n"
                             u"@EMAIL@\tSähköpostiosoite\r\n"
                             u"@URL@\t\tURL-osoite\r\n"
                             u"@SIG@\t\tAllekirjoitus\r\n"
                             u"@TAG@\t\tTagi\r\n"
                             u"\r\n"
                             u"@APP@\t\tOhjelman nimi\r\n"
                             u"@VER@\t\tOhjelman versio\r\n"
                             u"@ONELINER@\tMainosrivi\r\n"
                             u"@BBS@\t\tSähköpostijärjestelmän nimi\r\n"
                             u"@SYSOP@\tSysopin nimi\r\n"
                             u"@FORMAT@\tIstunnon etälukutapa\r\n"
                             u"\r\n"
                             u"@CR@\t\tRivinvaihto\r\n"
                             u"\r\n"
                             u"@D@\t\tPäiväys (d.m.yyyy)\r\n"
                             u"@DD@\t\tPäivä (d)\r\n"
                             u"@DM@\t\tKuukausi (m)\r\n"
                             u"@DY@\t\tVuosi (yyyy)\r\n"
                             u"@T@\t\tAika (mm:hh:ss)\r\n"
                             u"\r\n"
                             u"@TO@\t\tViestin vastaanottaja\r\n"_s;
    QCOMPARE(formatCodeReference(), expected);
}

void tst_SettingsTexts::templateLineBreaks_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("edited");
    QTest::newRow("default template")
        << rilo::store::settings::Format.fallback
        << u"@BODY@\r\n\r\n@SIG@\r\n___@APP@ @VER@ [@FORMAT@]\r\n...@TAG@"_s;
    QTest::newRow("break at both ends") << u"@CR@@BODY@@CR@"_s << u"\r\n@BODY@\r\n"_s;
    QTest::newRow("lower-case code is text") << u"a@cr@b"_s << u"a@cr@b"_s;
    QTest::newRow("no breaks") << u"@BODY@"_s << u"@BODY@"_s;
}

void tst_SettingsTexts::templateLineBreaks() {
    QFETCH(QString, stored);
    QFETCH(QString, edited);
    QCOMPARE(templateForEditing(stored), edited);
    QCOMPARE(templateForStoring(edited), stored);
}

void tst_SettingsTexts::bodyCodeIsCaseSensitive() {
    QVERIFY(templateHasBody(u"Hei\r\n@BODY@"_s));
    QVERIFY(!templateHasBody(u"Hei\r\n@body@"_s));
    QVERIFY(!templateHasBody(u"@BOD Y@"_s));
}

void tst_SettingsTexts::emailKeys_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("passes");
    QTest::newRow("@") << 64 << true;
    QTest::newRow("-") << 45 << true;
    QTest::newRow(".") << 46 << true;
    QTest::newRow("/") << 47 << true;
    QTest::newRow("9") << 57 << true;
    QTest::newRow(":") << 58 << false;
    QTest::newRow(",") << 44 << false;
    QTest::newRow("a") << 97 << true;
    QTest::newRow("z") << 122 << true;
    QTest::newRow("{") << 123 << true;
    QTest::newRow("|") << 124 << false;
    QTest::newRow("_") << 95 << true;
    QTest::newRow("backspace") << 8 << true;
    QTest::newRow("capital A") << 65 << false;
    QTest::newRow("blank") << 32 << false;
    QTest::newRow("ä") << 0xE4 << false;
}

void tst_SettingsTexts::emailKeys() {
    QFETCH(int, code);
    QFETCH(bool, passes);
    QCOMPARE(emailKeyPasses(code), passes);
}

void tst_SettingsTexts::tagFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty line kept")
        << QByteArray("Eka\r\n\r\nKolmas\r\n") << QStringList{u"Eka"_s, QString(), u"Kolmas"_s};
    QTest::newRow("no final break, LF ends") << QByteArray("a\nb") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("trailing empty line") << QByteArray("a\n\n") << QStringList{u"a"_s, QString()};
    QTest::newRow("utf-8") << QByteArray("P\xc3\xa4iv\xc3\xa4\n") << QStringList{u"Päivä"_s};
    QTest::newRow("windows-1252") << QByteArray("P\xe4iv\xe4 \x80\r\n")
                                  << QStringList{u"Päivä €"_s};
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

void tst_SettingsTexts::tagFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    rilo::test::TestEnvironment env;
    const QString path = env.path(u"tagit.txt"_s);
    QVERIFY(rilo::test::writeFile(path, bytes));
    const std::optional<QStringList> read = readTagFile(path);
    QVERIFY(read);
    QCOMPARE(*read, lines);
}

void tst_SettingsTexts::unreadableTagFile() {
    rilo::test::TestEnvironment env;
    QVERIFY(!readTagFile(env.path(u"ei-ole.txt"_s)));
}

QTEST_GUILESS_MAIN(tst_SettingsTexts)
#include "tst_SettingsTexts.moc"
