#include "FtpTestServer.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"
#include "import/PacketOpener.h"
#include "store/AppFolders.h"
#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "transfer/FtpAccount.h"
#include "transfer/MailTransfer.h"
#include "transfer/SecretStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtTest>

#include <memory>

using namespace rilo;
using Status = transfer::TransferResult::Status;

namespace {

const QString kSystem = QStringLiteral("Vertex BBS");
const QString kUser = QStringLiteral("matti");
const QString kPassword = QStringLiteral("Salainen-7q!x");

// The desktop keyring as a map; "broken" stands for a desktop without one.
class FakeSecrets : public transfer::SecretStore {
public:
    std::optional<QString> read(const QString& key) override {
        reads.append(key);
        return stored.contains(key) ? std::optional<QString>(stored.value(key)) : std::nullopt;
    }
    bool write(const QString& key, const QString& secret, QString* whyNot) override {
        if (broken) {
            *whyNot = QStringLiteral("Työpöydällä ei ole avainnippua.");
            return false;
        }
        stored.insert(key, secret);
        return true;
    }
    void remove(const QString& key) override { stored.remove(key); }

    QMap<QString, QString> stored;
    QStringList reads;
    bool broken = false;
};

// Records the byte lines and asks to stop once the transfer has moved.
class RecordingProgress : public importer::SilentProgress {
public:
    void setStatus(int line, const QString& text) override {
        if (line == 3 && !text.isEmpty())
            byteLines.append(text);
    }
    void setValue(int value) override {
        if (cancelWhenMoving && value > 0)
            cancelled = true;
    }
    bool cancelRequested() const override { return cancelled; }

    QStringList byteLines;
    bool cancelWhenMoving = false;
    bool cancelled = false;
};

QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class tst_MailTransfer : public QObject {
    Q_OBJECT

private:
    struct Fixture {
        test::TestEnvironment env;
        store::AppFolders folders;
        std::unique_ptr<store::SettingsStore> settings;
        test::ScriptedDialogs dialogs;
        RecordingProgress progress;
        FakeSecrets secrets;
        store::SystemClock clock;
        std::unique_ptr<test::FtpTestServer> server;

        QString root() const { return env.path(QStringLiteral("ftproot")); }
        QString down() const { return env.path(QStringLiteral("down/")); }
        QString up() const { return env.path(QStringLiteral("up/")); }
        QString sessions() const { return env.path(QStringLiteral("sessions/")); }
    };

    // A known QWK system "VERT" set up for the test's server; the user answers the password.
    std::unique_ptr<Fixture> fixture(const QString& mode = QStringLiteral("normal"),
                                     const QString& tlsCertificate = QString()) {
        auto f = std::make_unique<Fixture>();
        QDir().mkpath(f->root());
        QDir().mkpath(f->down());
        QDir().mkpath(f->up());
        f->folders = store::AppFolders();
        f->folders.ensureExists();
        f->settings = std::make_unique<store::SettingsStore>(f->folders.settingsFile());
        namespace settings = store::settings;
        f->settings->save(settings::DownloadFolder, f->down());
        f->settings->save(settings::UploadFolder, f->up());
        f->settings->save(settings::Sessions, f->sessions());
        f->settings->saveList(settings::BbsList, {kSystem});
        f->settings->save(settings::bbsSetting(kSystem, settings::bbs::BBSid),
                          QStringLiteral("VERT"));
        f->settings->save(settings::bbsSetting(kSystem, settings::bbs::Format),
                          QStringLiteral("2"));
        f->server = std::make_unique<test::FtpTestServer>(f->root(), kUser, kPassword, mode,
                                                          tlsCertificate);
        transfer::FtpAccount account = transfer::FtpAccount::load(*f->settings, kSystem);
        account.host = QStringLiteral("127.0.0.1");
        account.port = f->server->port();
        account.user = kUser;
        account.save(*f->settings);
        f->dialogs.passwordAnswers.append(store::Dialogs::PasswordAnswer{kPassword, false});
        return f;
    }

    transfer::MailTransfer job(Fixture& f) {
        return transfer::MailTransfer(kSystem, f.folders, *f.settings, f.dialogs, f.progress,
                                      f.secrets, f.clock);
    }

    // The password shows nowhere: not in the settings file, nor in what the user was told, nor
    // in any process's command line while the server checked it.
    void checkPasswordHidden(Fixture& f, const transfer::TransferResult& result) {
        f.settings->sync();
        QVERIFY(!test::readFile(f.folders.settingsFile()).contains(kPassword.toUtf8()));
        QVERIFY(!result.message.contains(kPassword));
        QVERIFY(!result.details.contains(kPassword));
        for (const auto& shown : std::as_const(f.dialogs.messages)) {
            QVERIFY(!shown.text.contains(kPassword));
            QVERIFY(!shown.details.contains(kPassword));
        }
        QVERIFY2(!f.server->commandLog().contains(QStringLiteral("PASSWORD-IN-PROCESS-LIST")),
                 "the password was on a command line");
    }

private slots:
    void fetchesAndOpensThePacket_data() {
        QTest::addColumn<QString>("serverName");
        QTest::newRow("name as configured") << QStringLiteral("VERT.qwk");
        // The setting proposes "VERT.qwk"; the server's own spelling is found in its listing.
        QTest::newRow("other letter case") << QStringLiteral("vert.QWK");
    }
    void fetchesAndOpensThePacket() {
        QFETCH(QString, serverName);
        auto f = fixture();
        QVERIFY2(f->server->port() > 0, qPrintable(f->server->errorOutput()));
        const QByteArray packet =
            test::readFile(test::samplePacketPath(QStringLiteral("VERT.QWK")));
        QVERIFY(test::writeFile(f->root() + u'/' + serverName, packet));

        const transfer::TransferResult result = job(*f).fetch();
        QCOMPARE(result.status, Status::Done);
        QCOMPARE(result.packetPath, f->down() + serverName);
        QCOMPARE(test::readFile(result.packetPath), packet);
        QCOMPARE(filesIn(f->down()), QStringList{serverName});
        QCOMPARE(transfer::FtpAccount::load(*f->settings, kSystem).packetName, serverName);
        QVERIFY(!f->progress.byteLines.isEmpty());
        QCOMPARE(f->dialogs.passwordPrompts.size(), 1);
        checkPasswordHidden(*f, result);

        // The fetched packet opens as any packet does.
        store::QtProcessRunner runner;
        importer::SilentProgress silent;
        importer::PacketOpener opener(f->folders, *f->settings, f->dialogs, silent, runner,
                                      f->clock);
        const importer::OpenPacketResult opened = opener.open(result.packetPath);
        QVERIFY2(opened.ok, qPrintable(opened.error));
        QVERIFY(QFileInfo::exists(opened.sessionPath));
    }

    void sendsTheReplyThenFetches_data() {
        QTest::addColumn<bool>("keepSent");
        QTest::newRow("kept in the sent folder") << true;
        QTest::newRow("deleted") << false;
    }
    void sendsTheReplyThenFetches() {
        QFETCH(bool, keepSent);
        auto f = fixture();
        QVERIFY(f->server->port() > 0);
        transfer::TransferOptions options;
        options.keepSentPackets = keepSent;
        options.save(*f->settings);
        const QByteArray reply = randomBytes(5000);
        QVERIFY(test::writeFile(f->up() + QStringLiteral("VERT.rep"), reply));
        const QByteArray packet =
            test::readFile(test::samplePacketPath(QStringLiteral("VERT.QWK")));
        QVERIFY(test::writeFile(f->root() + QStringLiteral("/VERT.qwk"), packet));

        transfer::MailTransfer transfer = job(*f);
        const transfer::TransferResult sent = transfer.send();
        QVERIFY2(sent.status == Status::Done, qPrintable(sent.message + sent.details));
        QCOMPARE(test::readFile(f->root() + QStringLiteral("/VERT.rep")), reply);
        QVERIFY(!QFileInfo::exists(f->up() + QStringLiteral("VERT.rep")));
        const QString sentFolder = transfer::MailTransfer::sentFolder(f->folders, *f->settings);
        QCOMPARE(sentFolder, f->sessions() + QStringLiteral("Lähetetyt paketit/"));
        if (keepSent) {
            QVERIFY(sent.sentPath.startsWith(sentFolder + QStringLiteral("VERT-")));
            QCOMPARE(test::readFile(sent.sentPath), reply);
        } else {
            QVERIFY(sent.sentPath.isEmpty());
            QVERIFY(filesIn(sentFolder).isEmpty());
        }

        // The same login serves the fetch: the password is asked once.
        const transfer::TransferResult fetched = transfer.fetch();
        QCOMPARE(fetched.status, Status::Done);
        QCOMPARE(test::readFile(fetched.packetPath), packet);
        QCOMPARE(f->dialogs.passwordPrompts.size(), 1);
        QCOMPARE(f->server->commandLog().count(QStringLiteral("PASS\n")), 1);

        // Nothing waits any more, and nothing new on the server is no new mail.
        QVERIFY(QFile::remove(f->root() + QStringLiteral("/VERT.qwk")));
        QCOMPARE(transfer.send().status, Status::Nothing);
        const transfer::TransferResult none = transfer.fetch();
        QCOMPARE(none.status, Status::Nothing);
        QCOMPARE(none.message, QStringLiteral("Uutta postia ei ole."));
        QCOMPARE(filesIn(f->down()), QStringList{QStringLiteral("VERT.qwk")});
    }

    void wrongPasswordIsRefused() {
        auto f = fixture();
        QVERIFY(f->server->port() > 0);
        f->dialogs.passwordAnswers = {store::Dialogs::PasswordAnswer{kPassword + u'X', true}};
        QVERIFY(test::writeFile(f->root() + QStringLiteral("/VERT.qwk"), "packet"));
        const QString secretKey =
            transfer::ftpSecretKey(kUser, QStringLiteral("127.0.0.1"), f->server->port());

        const transfer::TransferResult result = job(*f).fetch();
        QCOMPARE(result.status, Status::Failed);
        QVERIFY2(result.message.contains(QStringLiteral("ei hyväksynyt käyttäjätunnusta")),
                 qPrintable(result.message));
        QVERIFY2(result.details.contains(QStringLiteral("530")), qPrintable(result.details));
        QVERIFY(filesIn(f->down()).isEmpty());
        QVERIFY(!result.message.contains(kPassword + u'X'));
        QVERIFY(!result.details.contains(kPassword + u'X'));
        checkPasswordHidden(*f, result);
        // "Muista salasana" kept it in the keyring, never in the settings file.
        QCOMPARE(f->secrets.stored.value(secretKey), kPassword + u'X');
        QVERIFY(!test::readFile(f->folders.settingsFile()).contains("Salainen"));

        // The next job reads the remembered password; when the server refuses it, it is
        // forgotten so that the user is asked again.
        const transfer::TransferResult again = job(*f).fetch();
        QCOMPARE(again.status, Status::Failed);
        QCOMPARE(f->secrets.reads, QStringList{secretKey});
        QVERIFY(!f->secrets.stored.contains(secretKey));
    }

    void aPasswordNoLongerRememberedIsForgotten() {
        auto f = fixture();
        QVERIFY(f->server->port() > 0);
        const QString secretKey =
            transfer::ftpSecretKey(kUser, QStringLiteral("127.0.0.1"), f->server->port());
        // Remembered once; then the user turned "Muista salasana" off in the settings.
        f->dialogs.passwordAnswers = {store::Dialogs::PasswordAnswer{kPassword, true}};
        QVERIFY(test::writeFile(f->root() + QStringLiteral("/VERT.qwk"), "packet"));
        QCOMPARE(job(*f).fetch().status, Status::Done);
        QCOMPARE(f->secrets.stored.value(secretKey), kPassword);
        transfer::FtpAccount account = transfer::FtpAccount::load(*f->settings, kSystem);
        account.rememberPassword = false;
        account.save(*f->settings);
        f->dialogs.passwordAnswers = {store::Dialogs::PasswordAnswer{kPassword, false}};
        QVERIFY(test::writeFile(f->root() + QStringLiteral("/VERT.qwk"), "packet"));

        QCOMPARE(job(*f).fetch().status, Status::Done);
        QCOMPARE(f->dialogs.passwordPrompts.size(), 2);
        QVERIFY(f->secrets.reads.isEmpty());
        QVERIFY(!f->secrets.stored.contains(secretKey));
    }

    void withoutKeyringThePasswordIsNotRemembered() {
        auto f = fixture();
        QVERIFY(f->server->port() > 0);
        f->secrets.broken = true;
        f->dialogs.passwordAnswers = {store::Dialogs::PasswordAnswer{kPassword, true}};
        QVERIFY(test::writeFile(f->root() + QStringLiteral("/VERT.qwk"), "packet"));

        const transfer::TransferResult result = job(*f).fetch();
        QCOMPARE(result.status, Status::Done);
        QCOMPARE(f->dialogs.messages.size(), 1);
        QVERIFY(f->dialogs.messages[0].text.contains(QStringLiteral("avainnippua")));
        checkPasswordHidden(*f, result);
    }

    void passwordFromNetrc() {
        auto f = fixture();
        QVERIFY(f->server->port() > 0);
        f->dialogs.passwordAnswers.clear();
        QVERIFY(test::writeFile(f->env.home() + QStringLiteral(".netrc"),
                                "machine example.org login matti password wrong\n"
                                "machine 127.0.0.1 login other password wrong\n"
                                "machine 127.0.0.1 login matti password Salainen-7q!x\n"
                                "default password wrong\n"));
        QVERIFY(test::writeFile(f->root() + QStringLiteral("/VERT.qwk"), "packet"));

        const transfer::TransferResult result = job(*f).fetch();
        QCOMPARE(result.status, Status::Done);
        QVERIFY(f->dialogs.passwordPrompts.isEmpty());
    }

    // A dropped connection or the user's cancel leaves no half file and no moved reply.
    void interruptedTransfersLeaveNothingHalfDone_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("message");
        QTest::newRow("server drops the download")
            << QStringLiteral("drop-download") << false << false
            << QStringLiteral("katkaisi yhteyden kesken siirron");
        QTest::newRow("server drops the upload")
            << QStringLiteral("drop-upload") << true << false
            << QStringLiteral("katkaisi yhteyden kesken siirron");
        QTest::newRow("cancel during the download")
            << QStringLiteral("slow") << false << true << QStringLiteral("Siirto peruutettiin.");
        QTest::newRow("cancel during the upload")
            << QStringLiteral("slow") << true << true << QStringLiteral("Siirto peruutettiin.");
    }
    void interruptedTransfersLeaveNothingHalfDone() {
        QFETCH(QString, mode);
        QFETCH(bool, upload);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        auto f = fixture(mode);
        QVERIFY(f->server->port() > 0);
        f->progress.cancelWhenMoving = cancel;
        const QByteArray big = randomBytes(400 * 1024);
        const QByteArray older = "an older packet of the same name";
        QVERIFY(test::writeFile(f->root() + QStringLiteral("/VERT.qwk"), big));
        QVERIFY(test::writeFile(f->down() + QStringLiteral("VERT.qwk"), older));
        QVERIFY(test::writeFile(f->up() + QStringLiteral("VERT.rep"), big));
        QVERIFY(test::writeFile(f->sessions() + QStringLiteral("Vertex BBS.dks"), "session"));

        transfer::MailTransfer transfer = job(*f);
        const transfer::TransferResult result = upload ? transfer.send() : transfer.fetch();
        QCOMPARE(result.status, cancel ? Status::Cancelled : Status::Failed);
        QVERIFY2(result.message.contains(message), qPrintable(result.message));
        // The transfer stopped midway: the server never got the whole reply.
        if (upload)
            QVERIFY(test::readFile(f->root() + QStringLiteral("/VERT.rep")).size() < big.size());

        QCOMPARE(filesIn(f->down()), QStringList{QStringLiteral("VERT.qwk")});
        QCOMPARE(test::readFile(f->down() + QStringLiteral("VERT.qwk")), older);
        QCOMPARE(test::readFile(f->up() + QStringLiteral("VERT.rep")), big);
        QVERIFY(!QFileInfo::exists(transfer::MailTransfer::sentFolder(f->folders, *f->settings)));
        QCOMPARE(test::readFile(f->sessions() + QStringLiteral("Vertex BBS.dks")),
                 QByteArray("session"));
        checkPasswordHidden(*f, result);
    }

    void requiredTlsAgainstAPlainServerSendsNothing() {
        auto f = fixture();
        QVERIFY(f->server->port() > 0);
        transfer::FtpAccount account = transfer::FtpAccount::load(*f->settings, kSystem);
        account.tls = transfer::TlsMode::Required;
        account.save(*f->settings);
        QVERIFY(test::writeFile(f->root() + QStringLiteral("/VERT.qwk"), "packet"));
        QVERIFY(test::writeFile(f->up() + QStringLiteral("VERT.rep"), "reply"));

        const transfer::TransferResult result = job(*f).send();
        QCOMPARE(result.status, Status::Failed);
        QVERIFY2(result.message.contains(QStringLiteral("ei tarjoa salattua yhteyttä")),
                 qPrintable(result.message));
        const QString commands = f->server->commandLog();
        QVERIFY(commands.contains(QStringLiteral("AUTH")));
        QVERIFY2(!commands.contains(QStringLiteral("USER")) &&
                     !commands.contains(QStringLiteral("PASS")) &&
                     !commands.contains(QStringLiteral("STOR")),
                 qPrintable(commands));
        QVERIFY(QFileInfo::exists(f->up() + QStringLiteral("VERT.rep")));
    }

    // A certificate no authority signed: shown with its fingerprint, taken only when the user
    // says yes, and then for that host alone.
    void selfSignedCertificateNeedsTheUsersWord() {
        auto f = fixture(QStringLiteral("normal"),
                         test::testDataPath(QStringLiteral("ftp/SelfSignedServer.pem")));
        QVERIFY2(f->server->port() > 0, qPrintable(f->server->errorOutput()));
        const QString fingerprint =
            QStringLiteral("CE:65:9D:07:F0:E4:8B:69:C7:97:AE:FC:10:A1:D6:9E:53:EC:1C:61:87:C8:24:"
                           "D9:1C:13:E4:D5:56:D3:23:8B");
        QVERIFY(test::writeFile(f->root() + QStringLiteral("/VERT.qwk"), "packet"));

        f->dialogs.answers = {store::Dialogs::Answer::No};
        const transfer::TransferResult refused = job(*f).fetch();
        QCOMPARE(refused.status, Status::Failed);
        QVERIFY2(refused.message.contains(QStringLiteral("varmenteeseen ei luotettu")),
                 qPrintable(refused.message));
        QCOMPARE(f->dialogs.questions.size(), 1);
        QVERIFY(f->dialogs.questions[0].text.contains(fingerprint));
        QVERIFY(!f->server->commandLog().contains(QStringLiteral("USER")));
        QVERIFY(filesIn(f->down()).isEmpty());

        f->dialogs.answers = {store::Dialogs::Answer::Yes};
        f->dialogs.passwordAnswers = {store::Dialogs::PasswordAnswer{kPassword, false}};
        const transfer::TransferResult accepted = job(*f).fetch();
        QVERIFY2(accepted.status == Status::Done, qPrintable(accepted.message + accepted.details));
        QCOMPARE(f->settings->get(QStringLiteral("FtpCertificates"), QStringLiteral("127.0.0.1"),
                                  QString()),
                 fingerprint);

        // Known now: no question for this host.
        f->dialogs.questions.clear();
        f->dialogs.passwordAnswers = {store::Dialogs::PasswordAnswer{kPassword, false}};
        QVERIFY(test::writeFile(f->root() + QStringLiteral("/VERT.qwk"), "packet 2"));
        QCOMPARE(job(*f).fetch().status, Status::Done);
        QVERIFY(f->dialogs.questions.isEmpty());

        // The same server under another name is another host.
        transfer::FtpAccount account = transfer::FtpAccount::load(*f->settings, kSystem);
        account.host = QStringLiteral("localhost");
        account.save(*f->settings);
        f->dialogs.passwordAnswers = {store::Dialogs::PasswordAnswer{kPassword, false}};
        QCOMPARE(job(*f).fetch().status, Status::Failed);
        QCOMPARE(f->dialogs.questions.size(), 1);
    }

    void errorsOfTheConnection_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown host") << QStringLiteral("ei-ole.invalid")
                                      << QStringLiteral("Palvelinta ei-ole.invalid ei löytynyt");
        QTest::newRow("nobody listens")
            << QStringLiteral("127.0.0.1") << QStringLiteral("ei saatu yhteyttä");
    }
    void errorsOfTheConnection() {
        QFETCH(QString, host);
        QFETCH(QString, message);
        auto f = fixture();
        transfer::FtpAccount account = transfer::FtpAccount::load(*f->settings, kSystem);
        account.host = host;
        // The server's port with the server gone: nobody listens there.
        f->server.reset();
        account.save(*f->settings);
        const transfer::TransferResult result = job(*f).fetch();
        QCOMPARE(result.status, Status::Failed);
        QVERIFY2(result.message.contains(message), qPrintable(result.message));
        QVERIFY(filesIn(f->down()).isEmpty());
    }

    void defaultsComeFromTheSystem() {
        test::TestEnvironment env;
        store::SettingsStore settings(env.path(QStringLiteral("rilo.ini")));
        namespace s = store::settings;
        settings.save(s::bbsSetting(kSystem, s::bbs::BBSid), QStringLiteral("VERT"));
        settings.save(s::bbsSetting(kSystem, s::bbs::User), QStringLiteral("MATTI MEIKÄLÄINEN"));
        const transfer::FtpAccount account = transfer::FtpAccount::load(settings, kSystem);
        QVERIFY(!account.configured());
        QCOMPARE(account.port, 21);
        QCOMPARE(account.user, QStringLiteral("MATTI MEIKÄLÄINEN"));
        QCOMPARE(account.packetName, QStringLiteral("VERT.qwk"));
        QCOMPARE(account.replyName, QStringLiteral("VERT.rep"));
        QCOMPARE(account.tls, transfer::TlsMode::WhenOffered);
        QVERIFY(account.passive);
        QVERIFY(!account.rememberPassword);
        const transfer::TransferOptions options = transfer::TransferOptions::load(settings);
        QCOMPARE(options.timeoutSeconds, 60);
        QVERIFY(options.keepSentPackets);
    }
};

QTEST_GUILESS_MAIN(tst_MailTransfer)
#include "tst_MailTransfer.moc"
