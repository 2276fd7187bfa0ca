#include "TestEnvironment.h"

#include "app/SingleInstance.h"
#include "store/AppFolders.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using app::SingleInstance;

class tst_SingleInstance : public QObject {
    Q_OBJECT

private slots:
    void aSecondStartHandsItsFileOverAndEnds_data();
    void aSecondStartHandsItsFileOverAndEnds();
    void onlyOneListensAndADeadOnesSocketIsReplaced();
};

void tst_SingleInstance::aSecondStartHandsItsFileOverAndEnds_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withFile");
    QTest::newRow("a packet") << QStringList{u"KAAMOS.QWK"_s} << true;
    QTest::newRow("nothing: only raise") << QStringList() << false;
}

void tst_SingleInstance::aSecondStartHandsItsFileOverAndEnds() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, withFile);
    test::TestEnvironment env;
    // The program started below finds the same settings file, so the same socket.
    const store::AppFolders folders;
    SingleInstance first(SingleInstance::socketName(folders.settingsFile()));
    QVERIFY(first.listen());
    QSignalSpy received(&first, &SingleInstance::fileReceived);

    QProcess second;
    second.setWorkingDirectory(env.root());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(RILO_BINARY_DIR "/src/rilo"), arguments);
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 20000);
    // The running program goes on handling its events while the second one ends.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // A relative name reaches the running program with the second start's folder.
    QCOMPARE(received.first().first().toString(), withFile ? env.path(u"KAAMOS.QWK"_s) : QString());
}

void tst_SingleInstance::onlyOneListensAndADeadOnesSocketIsReplaced() {
    test::TestEnvironment env;
    const QString name = SingleInstance::socketName(env.path(u"rilo.ini"_s));
    {
        SingleInstance first(name);
        QVERIFY(first.listen());
        SingleInstance second(name);
        QVERIFY(!second.listen());
    }
    // A program killed without closing its socket leaves the file; no one answers there.
    const QString leftOver = QDir::tempPath() + u'/' + name;
    QVERIFY(test::writeFile(leftOver, QByteArray()));
    QVERIFY(!SingleInstance::handOver(name, u"/x"_s, 500));
    SingleInstance next(name);
    QVERIFY(next.listen());
}

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
