// rilo-cli send and fetch against the test's own FTP server, with the password in ~/.netrc.

#include "FtpTestServer.h"
#include "TestEnvironment.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"
#include "transfer/FtpAccount.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using namespace rilo;

namespace {

const QString kSystem = QStringLiteral("Vertex BBS");
const QString kPassword = QStringLiteral("Cli-salasana-42");

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runCli(const test::TestEnvironment& env, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RILO_HOME"), env.riloHome());
    environment.insert(QStringLiteral("HOME"), env.home());
    // No desktop keyring in tests.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(RILO_BINARY_DIR "/tools/rilo-cli/rilo-cli"), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

class tst_CliTransfer : public QObject {
    Q_OBJECT

private slots:
    void sendsThenFetches() {
        test::TestEnvironment env;
        const QString root = env.path(QStringLiteral("ftproot"));
        const QString down = env.path(QStringLiteral("down/"));
        const QString up = env.path(QStringLiteral("up/"));
        QVERIFY(QDir().mkpath(root) && QDir().mkpath(down) && QDir().mkpath(up) &&
                QDir().mkpath(env.riloHome()) && QDir().mkpath(env.home()));
        test::FtpTestServer server(root, QStringLiteral("matti"), kPassword);
        QVERIFY2(server.port() > 0, qPrintable(server.errorOutput()));
        {
            namespace s = store::settings;
            store::SettingsStore settings(env.riloHome() + QStringLiteral("rilo.ini"));
            settings.save(s::DownloadFolder, down);
            settings.save(s::UploadFolder, up);
            settings.save(s::Sessions, env.path(QStringLiteral("sessions/")));
            settings.saveList(s::BbsList, {kSystem});
            settings.save(s::bbsSetting(kSystem, s::bbs::BBSid), QStringLiteral("VERT"));
            transfer::FtpAccount account = transfer::FtpAccount::load(settings, kSystem);
            account.host = QStringLiteral("127.0.0.1");
            account.port = server.port();
            account.user = QStringLiteral("matti");
            account.save(settings);
        }
        QVERIFY(
            test::writeFile(env.home() + QStringLiteral(".netrc"),
                            "machine 127.0.0.1 login matti password " + kPassword.toUtf8() + "\n"));
        const QByteArray reply = "reply packet bytes";
        QVERIFY(test::writeFile(up + QStringLiteral("VERT.rep"), reply));
        const QByteArray packet =
            test::readFile(test::samplePacketPath(QStringLiteral("VERT.QWK")));
        QVERIFY(test::writeFile(root + QStringLiteral("/VERT.qwk"), packet));

        const Run sent = runCli(env, {QStringLiteral("send"), kSystem});
        QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
        QCOMPARE(test::readFile(root + QStringLiteral("/VERT.rep")), reply);
        QVERIFY(!QFileInfo::exists(up + QStringLiteral("VERT.rep")));
        QVERIFY(sent.out.contains(QStringLiteral("Lähetetyt paketit/VERT-")));

        const Run fetched = runCli(env, {QStringLiteral("fetch"), kSystem});
        QVERIFY2(fetched.exitCode == 0, qPrintable(fetched.err));
        const QString sessionPath = fetched.out.trimmed().split(u'\n').last();
        QVERIFY2(sessionPath.endsWith(QStringLiteral(".dks")) && QFileInfo::exists(sessionPath),
                 qPrintable(fetched.out));
        QCOMPARE(test::readFile(down + QStringLiteral("VERT.qwk")), packet);

        // Nothing waits now: said, and not an error.
        const Run again = runCli(env, {QStringLiteral("send"), kSystem});
        QCOMPARE(again.exitCode, 0);
        QVERIFY(again.err.contains(QStringLiteral("Lähetettävää vastauspakettia ei ole.")));

        for (const Run& run : {sent, fetched, again}) {
            QVERIFY(!run.out.contains(kPassword));
            QVERIFY(!run.err.contains(kPassword));
        }
        QVERIFY(!test::readFile(env.riloHome() + QStringLiteral("rilo.ini"))
                     .contains(kPassword.toUtf8()));
        QVERIFY(!server.commandLog().contains(QStringLiteral("PASSWORD-IN-PROCESS-LIST")));
    }

    void wrongPasswordFails() {
        test::TestEnvironment env;
        const QString root = env.path(QStringLiteral("ftproot"));
        QVERIFY(QDir().mkpath(root) && QDir().mkpath(env.riloHome()) && QDir().mkpath(env.home()));
        test::FtpTestServer server(root, QStringLiteral("matti"), kPassword);
        QVERIFY(server.port() > 0);
        {
            namespace s = store::settings;
            store::SettingsStore settings(env.riloHome() + QStringLiteral("rilo.ini"));
            settings.save(s::DownloadFolder, env.path(QStringLiteral("down/")));
            settings.saveList(s::BbsList, {kSystem});
            settings.save(s::bbsSetting(kSystem, s::bbs::BBSid), QStringLiteral("VERT"));
            transfer::FtpAccount account = transfer::FtpAccount::load(settings, kSystem);
            account.host = QStringLiteral("127.0.0.1");
            account.port = server.port();
            account.user = QStringLiteral("matti");
            account.save(settings);
        }
        QVERIFY(test::writeFile(env.home() + QStringLiteral(".netrc"),
                                "machine 127.0.0.1 login matti password vaara-salasana\n"));
        const Run run = runCli(env, {QStringLiteral("fetch"), kSystem});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("ei hyväksynyt")), qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("530")));
        QVERIFY(!run.err.contains(QStringLiteral("vaara-salasana")));
        QVERIFY(run.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_CliTransfer)
#include "tst_CliTransfer.moc"
