#include "TestEnvironment.h"

#include "store/TerminalConfig.h"

#include <QFile>
#include <QTest>

using namespace rilo::store;
using namespace Qt::StringLiterals;

namespace {

const QString kUnset = u"<ei asetettu>"_s;

QString shown(const std::optional<QString>& folder) {
    return folder ? *folder : kUnset;
}

// A TERMINAT.CFG-like buffer: filler, the archive record with its tab-separated fields, the
// upload folder, filler, byte 11 and the download folder.
QByteArray terminatBytes(const QByteArray& upload, const QByteArray& download) {
    return "\x01\x02*PROTOCOL\0x"_ba + "*ARCHIVE\tzip\tarj\t" + upload + "\0\x05\x0b"_ba +
           download + "\0\0"_ba;
}

} // namespace

class tst_TerminalConfig : public QObject {
    Q_OBJECT

private slots:
    void recognise_data();
    void recognise();
    void telix_data();
    void telix();
    void tm_data();
    void tm();
    void terminat_data();
    void terminat();
    void readsFileBesideProgram_data();
    void readsFileBesideProgram();
    void terminatKeepsLastBlock();
    void missingFileIsReported();
    void unknownProgramReadsNothing();
};

void tst_TerminalConfig::recognise_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<TerminalKind>("kind");
    QTest::newRow("telix upper") << u"/dos/TELIX/TELIX.EXE"_s << TerminalKind::Telix;
    QTest::newRow("tm") << u"/dos/tm/tm.exe"_s << TerminalKind::Tm;
    QTest::newRow("terminat mixed") << u"/dos/Terminat.Exe"_s << TerminalKind::Terminat;
    QTest::newRow("later test wins") << u"/telix.exe.d/tm.exe"_s << TerminalKind::Tm;
    QTest::newRow("other") << u"/usr/bin/minicom"_s << TerminalKind::Unknown;
    QTest::newRow("no extension") << u"/dos/telix"_s << TerminalKind::Unknown;
}

void tst_TerminalConfig::recognise() {
    QFETCH(QString, path);
    QFETCH(TerminalKind, kind);
    QCOMPARE(recogniseTerminal(path), kind);
}

void tst_TerminalConfig::telix_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("download");
    QTest::addColumn<QString>("upload");
    QTest::newRow("download only")
        << QByteArray("baud=\"2400\"\r\ndowndir=\"C:\\TELIX\\DOWN\\\"\r\n") << u"C:/TELIX/DOWN/"_s
        << kUnset;
    QTest::newRow("both, no final line end")
        << QByteArray("updir=\"C:\\UP\\\"\ndowndir=\"D:\\IN\"") << u"D:/IN"_s << u"C:/UP/"_s;
    QTest::newRow("later line wins")
        << QByteArray("downdir=\"A\\\"\r\ndowndir=\"B\\\"\r\n") << u"B/"_s << kUnset;
    QTest::newRow("upper-case key ignored")
        << QByteArray("DOWNDIR=\"C:\\X\\\"\r\nUPDIR=\"C:\\Y\\\"\r\n") << kUnset << kUnset;
    QTest::newRow("short lines give empty values")
        << QByteArray("downdir=\"\r\nupdir\r\n") << QString() << QString();
    QTest::newRow("windows-1252 text")
        << QByteArray("downdir=\"C:\\P\xe4iv\xe4\\\"\r\n") << u"C:/Päivä/"_s << kUnset;
    QTest::newRow("empty file") << QByteArray() << kUnset << kUnset;
}

void tst_TerminalConfig::telix() {
    QFETCH(QByteArray, config);
    QFETCH(QString, download);
    QFETCH(QString, upload);
    const TerminalFolders folders = parseTelixConfig(config);
    QCOMPARE(shown(folders.download), download);
    QCOMPARE(shown(folders.upload), upload);
}

void tst_TerminalConfig::tm_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("download");
    QTest::addColumn<QString>("upload");
    QTest::newRow("inside the section")
        << QByteArray("% General\r\nDirDownload = \"C:\\OLD\\\"\r\n% Directory\r\n"
                      "DirDownload=\"C:\\TM\\DL\\\"\r\nDirUpload=\"C:\\TM\\UL\\\"\r\n% Terminal\r\n"
                      "DirUpload=\"C:\\LATE\\\"\r\n")
        << u"C:/TM/DL/"_s << u"C:/TM/UL/"_s;
    QTest::newRow("only lines before the section")
        << QByteArray("DirDownload=\"C:\\OLD\\\"\n% Directory\nDirUpload=\"U\"\n% Terminal\n")
        << kUnset << u"U"_s;
    QTest::newRow("no end marker reads to the end")
        << QByteArray("% Directory\nDirUpload=\"A\"\nDirUpload=\"B\"") << kUnset << u"B"_s;
    QTest::newRow("no start marker")
        << QByteArray("DirDownload=\"C:\\DL\\\"\n% Terminal\n") << kUnset << kUnset;
    QTest::newRow("marker must be exact")
        << QByteArray("% Directory \nDirDownload=\"C:\\DL\\\"\n") << kUnset << kUnset;
    QTest::newRow("short line") << QByteArray("% Directory\nDirDownload=\"\n") << QString()
                                << kUnset;
}

void tst_TerminalConfig::tm() {
    QFETCH(QByteArray, config);
    QFETCH(QString, download);
    QFETCH(QString, upload);
    const TerminalFolders folders = parseTmConfig(config);
    QCOMPARE(shown(folders.download), download);
    QCOMPARE(shown(folders.upload), upload);
}

void tst_TerminalConfig::terminat_data() {
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QString>("download");
    QTest::addColumn<QString>("upload");
    QTest::newRow("both") << terminatBytes("C:\\TERM\\UP\\", "C:\\TERM\\DOWN\\")
                          << u"C:/TERM/DOWN/"_s << u"C:/TERM/UP/"_s;
    QTest::newRow("no archive record")
        << terminatBytes("U", "D").replace("*ARCHIVE", "*ARCHIVX") << kUnset << kUnset;
    QTest::newRow("only two tabs") << "*ARCHIVE\tzip\tU\0\x0b"
                                      "D\0"_ba
                                   << kUnset << kUnset;
    QTest::newRow("no byte 11") << "*ARCHIVE\ta\tb\tU\0D\0"_ba << kUnset << kUnset;
    QTest::newRow("download runs to the end") << "*ARCHIVE\t\t\tUP\0\x0b"
                                                 "DOWN"_ba
                                              << u"DOWN"_s << u"UP"_s;
    QTest::newRow("first archive record counts")
        << terminatBytes("U1", "D1") + terminatBytes("U2", "D2") << u"D1"_s << u"U1"_s;
}

void tst_TerminalConfig::terminat() {
    QFETCH(QByteArray, buffer);
    QFETCH(QString, download);
    QFETCH(QString, upload);
    const TerminalFolders folders = parseTerminatConfig(buffer);
    QCOMPARE(shown(folders.download), download);
    QCOMPARE(shown(folders.upload), upload);
}

void tst_TerminalConfig::readsFileBesideProgram_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("configName");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("download");
    QTest::addColumn<QString>("upload");
    const QByteArray telix("downdir=\"C:\\DL\\\"\r\nupdir=\"C:\\UL\\\"\r\n");
    QTest::newRow("TELIX.CNF") << u"TELIX.EXE"_s << u"TELIX.CNF"_s << telix << u"C:/DL/"_s
                               << u"C:/UL/"_s;
    QTest::newRow("telix.cnf") << u"telix.exe"_s << u"telix.cnf"_s << telix << u"C:/DL/"_s
                               << u"C:/UL/"_s;
    QTest::newRow("Telix.Cnf") << u"Telix.exe"_s << u"Telix.Cnf"_s << telix << u"C:/DL/"_s
                               << u"C:/UL/"_s;
    QTest::newRow("tm.cfg") << u"TM.EXE"_s << u"tm.cfg"_s
                            << QByteArray("% Directory\r\nDirDownload=\"C:\\T\\\"\r\n")
                            << u"C:/T/"_s << kUnset;
    QTest::newRow("Terminat.Cfg") << u"terminat.exe"_s << u"Terminat.Cfg"_s
                                  << terminatBytes("C:\\U\\", "C:\\D\\") << u"C:/D/"_s
                                  << u"C:/U/"_s;
}

void tst_TerminalConfig::readsFileBesideProgram() {
    QFETCH(QString, program);
    QFETCH(QString, configName);
    QFETCH(QByteArray, config);
    QFETCH(QString, download);
    QFETCH(QString, upload);
    rilo::test::TestEnvironment env;
    const QString folder = env.path(u"Ohjelmat/Päätteet/"_s);
    QVERIFY(rilo::test::writeFile(folder + program, "MZ"));
    QVERIFY(rilo::test::writeFile(folder + configName, config));

    const TerminalConfigResult result = readTerminalConfig(folder + program);
    QCOMPARE(result.error, QString());
    QCOMPARE(shown(result.folders.download), download);
    QCOMPARE(shown(result.folders.upload), upload);
}

void tst_TerminalConfig::terminatKeepsLastBlock() {
    rilo::test::TestEnvironment env;
    const QString folder = env.path(u"term/"_s);
    QByteArray first = terminatBytes("C:\\OLD\\", "C:\\OLD\\");
    first.append(QByteArray(32768 - first.size(), ' '));
    QVERIFY(rilo::test::writeFile(folder + u"TERMINAT.CFG"_s,
                                  first + terminatBytes("C:\\NEW\\", "C:\\IN\\")));

    const TerminalConfigResult result = readTerminalConfig(folder + u"TERMINAT.EXE"_s);
    QCOMPARE(result.error, QString());
    QCOMPARE(shown(result.folders.upload), u"C:/NEW/"_s);
    QCOMPARE(shown(result.folders.download), u"C:/IN/"_s);
}

void tst_TerminalConfig::missingFileIsReported() {
    rilo::test::TestEnvironment env;
    const QString folder = env.path(u"tm/"_s);
    QVERIFY(rilo::test::writeFile(folder + u"TM.EXE"_s, "MZ"));
    QVERIFY(rilo::test::writeFile(folder + u"TM.CFG.BAK"_s, "% Directory\nDirUpload=\"U\"\n"));

    const TerminalConfigResult result = readTerminalConfig(folder + u"TM.EXE"_s);
    QCOMPARE(result.kind, TerminalKind::Tm);
    QVERIFY(result.error.contains(u"\"TM.CFG\""_s));
    QVERIFY(!result.folders.download && !result.folders.upload);
}

void tst_TerminalConfig::unknownProgramReadsNothing() {
    rilo::test::TestEnvironment env;
    const QString folder = env.path(u"x/"_s);
    QVERIFY(rilo::test::writeFile(folder + u"TELIX.CNF"_s, "downdir=\"C:\\DL\\\"\n"));

    const TerminalConfigResult result = readTerminalConfig(folder + u"minicom"_s);
    QCOMPARE(result.kind, TerminalKind::Unknown);
    QCOMPARE(result.error, QString());
    QVERIFY(!result.folders.download && !result.folders.upload);
}

QTEST_GUILESS_MAIN(tst_TerminalConfig)
#include "tst_TerminalConfig.moc"
