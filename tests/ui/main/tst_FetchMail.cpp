// "Hae ja lähetä posti" in the main window, against the test's own FTP server.

#include "FtpTestServer.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include "import/PacketOpener.h"
#include "session/OpenSession.h"
#include "store/SettingsCatalog.h"
#include "transfer/FtpAccount.h"
#include "transfer/SecretStore.h"
#include "ui/main/MainActions.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QToolBar>

using namespace rilo;

namespace {

class NoSecrets : public transfer::SecretStore {
public:
    std::optional<QString> read(const QString&) override { return std::nullopt; }
    bool write(const QString&, const QString&, QString* whyNot) override {
        *whyNot = QStringLiteral("ei avainnippua");
        return false;
    }
    void remove(const QString&) override {}
};

const QString kPassword = QStringLiteral("Ikkuna-salasana-3");

} // namespace

class tst_FetchMail : public QObject {
    Q_OBJECT

private slots:
    void sendsFetchesAndOpens() {
        test::TestEnvironment env;
        store::AppFolders folders;
        QVERIFY(folders.ensureExists());
        store::SettingsStore settings(folders.settingsFile());
        const QString root = env.path(QStringLiteral("ftproot"));
        const QString down = env.path(QStringLiteral("down/"));
        const QString up = env.path(QStringLiteral("up/"));
        QVERIFY(QDir().mkpath(root) && QDir().mkpath(down) && QDir().mkpath(up));
        settings.save(store::settings::DownloadFolder, down);
        settings.save(store::settings::UploadFolder, up);
        settings.save(store::settings::Sessions, env.path(QStringLiteral("sessions/")));
        test::ScriptedDialogs dialogs;
        store::QtProcessRunner runner;
        store::SystemClock clock;

        // The system becomes known from a packet opened earlier.
        const QByteArray packet =
            test::readFile(test::samplePacketPath(QStringLiteral("VERT.QWK")));
        QVERIFY(test::writeFile(env.path(QStringLiteral("old/VERT.QWK")), packet));
        importer::SilentProgress silent;
        importer::PacketOpener opener(folders, settings, dialogs, silent, runner, clock);
        QVERIFY(opener.open(env.path(QStringLiteral("old/VERT.QWK"))).ok);
        const QStringList known = settings.readList(store::settings::BbsList);
        QCOMPARE(known.size(), 1);

        test::FtpTestServer server(root, QStringLiteral("matti"), kPassword);
        QVERIFY(server.port() > 0);
        transfer::FtpAccount account = transfer::FtpAccount::load(settings, known.first());
        account.host = QStringLiteral("127.0.0.1");
        account.port = server.port();
        account.user = QStringLiteral("matti");
        account.save(settings);
        QVERIFY(test::writeFile(root + u'/' + account.packetName, packet));
        const QString replyPath = up + account.replyName;
        QVERIFY(test::writeFile(replyPath, "reply"));
        dialogs.passwordAnswers.append(store::Dialogs::PasswordAnswer{kPassword, false});

        NoSecrets secrets;
        ui::MainWindowServices services{folders, settings, dialogs, runner, clock};
        services.secrets = &secrets;
        ui::frmMain window(services);
        QAction* fetch = window.actions().mnuFileFetch;
        QCOMPARE(fetch->shortcut(), QKeySequence(Qt::Key_F9));
        QCOMPARE(fetch->text(), QStringLiteral("&Hae ja lähetä posti"));
        QVERIFY(window.findChild<QToolBar*>()->actions().contains(fetch));
        QVERIFY(!window.openSession());

        fetch->trigger();
        QVERIFY2(window.openSession(), dialogs.messages.isEmpty()
                                           ? "no session"
                                           : qPrintable(dialogs.messages.first().text));
        QCOMPARE(test::readFile(root + u'/' + account.replyName), QByteArray("reply"));
        QVERIFY(!QFileInfo::exists(replyPath));
        QCOMPARE(test::readFile(down + account.packetName), packet);
        QCOMPARE(dialogs.passwordPrompts.size(), 1);
        QVERIFY(!test::readFile(folders.settingsFile()).contains(kPassword.toUtf8()));

        // Nothing new on the server: said as such, the session stays.
        QVERIFY(QFile::remove(root + u'/' + account.packetName));
        dialogs.passwordAnswers.append(store::Dialogs::PasswordAnswer{kPassword, false});
        dialogs.messages.clear();
        fetch->trigger();
        QVERIFY(window.openSession());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().text, QStringLiteral("Uutta postia ei ole."));
    }
};

QTEST_MAIN(tst_FetchMail)
#include "tst_FetchMail.moc"
