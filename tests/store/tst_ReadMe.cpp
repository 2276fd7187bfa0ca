#include "TestEnvironment.h"

#include "store/ReadMe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

class tst_ReadMe : public QObject {
    Q_OBJECT

private slots:
    void copiedOnceAndUserCopyKept();
    void missingInstalledCopy();
    void installedCopyFound_data();
    void installedCopyFound();
    void shippedReadMeIsUtf8();
};

void tst_ReadMe::copiedOnceAndUserCopyKept() {
    test::TestEnvironment env;
    const store::AppFolders folders;
    const QString installed = env.path(u"share/rilo/Lueminut.txt"_s);
    QVERIFY(test::writeFile(installed, "Asennettu ohje\n"));
    QFile::setPermissions(installed, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    QVERIFY(store::ensureReadMe(folders, installed));
    QCOMPARE(test::readFile(folders.readMeFile()), "Asennettu ohje\n");
    QVERIFY(QFileInfo(folders.readMeFile()).isWritable());

    QVERIFY(test::writeFile(folders.readMeFile(), "Omat merkinnät\n"));
    QVERIFY(store::ensureReadMe(folders, installed));
    QCOMPARE(test::readFile(folders.readMeFile()), "Omat merkinnät\n");
    QCOMPARE(QDir(folders.programFolder()).entryList(QDir::Files), QStringList{u"Lueminut.txt"_s});
}

void tst_ReadMe::missingInstalledCopy() {
    test::TestEnvironment env;
    const store::AppFolders folders;
    QVERIFY(!store::ensureReadMe(folders, QString()));
    QVERIFY(!store::ensureReadMe(folders, env.path(u"ei-ole.txt"_s)));
    QVERIFY(!QFileInfo::exists(folders.readMeFile()));
}

void tst_ReadMe::installedCopyFound_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("inFallback");
    QTest::addColumn<QString>("expected");

    QTest::newRow("installed wins") << true << true << u"prefix/share/rilo/Lueminut.txt"_s;
    QTest::newRow("build tree") << false << true << u"lahde/data/Lueminut.txt"_s;
    QTest::newRow("nowhere") << false << false << QString();
}

void tst_ReadMe::installedCopyFound() {
    QFETCH(bool, installed);
    QFETCH(bool, inFallback);
    QFETCH(QString, expected);
    test::TestEnvironment env;
    QVERIFY(QDir().mkpath(env.path(u"prefix/bin"_s)));
    if (installed)
        QVERIFY(test::writeFile(env.path(u"prefix/share/rilo/Lueminut.txt"_s), "a"));
    if (inFallback)
        QVERIFY(test::writeFile(env.path(u"lahde/data/Lueminut.txt"_s), "b"));

    const QString found = store::installedDataFile(u"Lueminut.txt"_s, env.path(u"prefix/bin"_s),
                                                   env.path(u"lahde/data/"_s));
    QCOMPARE(found, expected.isEmpty() ? QString() : QDir::cleanPath(env.path(expected)));
}

void tst_ReadMe::shippedReadMeIsUtf8() {
    const QString shipped = QStringLiteral(RILO_SOURCE_DIR "/data/Lueminut.txt");
    const QByteArray bytes = test::readFile(shipped);
    QVERIFY(!bytes.isEmpty());
    const QString text = QString::fromUtf8(bytes);
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
}

QTEST_MAIN(tst_ReadMe)
#include "tst_ReadMe.moc"
