#include "MailTransfer.h"

#include "FtpConnection.h"
#include "Netrc.h"
#include "SecretStore.h"
#include "TransferSettings.h"
#include "reply/ReplyFileName.h"
#include "reply/ReplyPacketBuilder.h"
#include "store/SessionRecords.h"
#include "store/SettingsCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>

namespace rilo::transfer {

namespace settings = store::settings;
using Kind = FtpOutcome::Kind;
using Status = TransferResult::Status;

namespace {

// The progress window's lines.
constexpr int kSendLine = 0;
constexpr int kFetchLine = 1;
constexpr int kBytesLine = 3;
// The progress bar counts thousandths of the file.
constexpr int kBarSteps = 1000;

QString kilobytes(qint64 bytes) {
    return QLocale(QLocale::Finnish, QLocale::Finland)
        .toString(static_cast<double>(bytes) / 1024.0, 'f', 1);
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Only the name of a setting's file counts: a name from the settings never leads out of the
// download folder.
QString localName(const QString& remoteName) {
    return QFileInfo(remoteName).fileName();
}

QString detailsOf(const FtpOutcome& outcome) {
    QStringList parts;
    if (!outcome.serverReply.isEmpty())
        parts.append(outcome.serverReply);
    if (!outcome.libraryText.isEmpty())
        parts.append(outcome.libraryText);
    return parts.join(u'\n');
}

} // namespace

MailTransfer::MailTransfer(const QString& bbsName, const store::AppFolders& folders,
                           store::SettingsStore& settings, store::Dialogs& dialogs,
                           importer::ImportProgress& progress, SecretStore& secrets,
                           const store::Clock& clock)
    : account_(FtpAccount::load(settings, bbsName))
    , options_(TransferOptions::load(settings))
    , folders_(folders)
    , settings_(settings)
    , dialogs_(dialogs)
    , progress_(progress)
    , secrets_(secrets)
    , clock_(clock) {}

MailTransfer::~MailTransfer() = default;

QString MailTransfer::waitingReplyPath(const store::SettingsStore& settings,
                                       const QString& bbsName) {
    store::SessionRecord record;
    record.bbsName = bbsName;
    record.bbsId = settings.get(settings::bbsSetting(bbsName, settings::bbs::BBSid));
    record.format = settings.getInt(settings::bbsSetting(bbsName, settings::bbs::Format));
    record.archiver = settings.getInt(settings::bbsSetting(bbsName, settings::bbs::Archiver));
    const QString folder = settings.get(settings::UploadFolder);
    if (folder.isEmpty() || !reply::usableAsFileName(record.bbsId))
        return QString();
    return store::AppFolders::withTrailingSlash(folder) +
           reply::ReplyPacketBuilder::archiveName(record);
}

QString MailTransfer::sentFolder(const store::AppFolders& folders,
                                 const store::SettingsStore& settings) {
    const QString sessions = settings.get(settings::Sessions);
    const QString base = sessions.isEmpty() ? folders.firstStartSessionsFolder()
                                            : store::AppFolders::withTrailingSlash(sessions);
    return base + QStringLiteral("Lähetetyt paketit/");
}

bool MailTransfer::connect(TransferResult* result) {
    if (connection_)
        return true;
    std::optional<QString> password;
    if (account_.rememberPassword) {
        password = secrets_.read(ftpSecretKey(account_.user, account_.host, account_.port));
        passwordFromKeyring_ = password.has_value();
    } else if (passwordKept()) {
        // A password kept before "Muista salasana" was turned off is not kept any longer.
        forgetPassword();
    }
    if (!password)
        password = Netrc::fromHome(folders_.homeFolder()).password(account_.host, account_.user);
    if (!password) {
        const auto answer =
            dialogs_.askPassword(QStringLiteral("Käyttäjän %1 salasana palvelimelle %2:")
                                     .arg(account_.user, account_.host),
                                 account_.rememberPassword);
        if (!answer) {
            result->status = Status::Failed;
            result->message =
                QStringLiteral("Palvelimen %1 salasanaa ei annettu, eikä sitä löytynyt "
                               "avainnipusta eikä tiedostosta ~/.netrc.")
                    .arg(account_.host);
            return false;
        }
        password = answer->password;
        if (answer->remember != account_.rememberPassword) {
            account_.rememberPassword = answer->remember;
            settings_.save(settings::bbsSection(account_.bbsName),
                           settings::ftp::RememberPassword.key,
                           answer->remember ? QStringLiteral("1") : QStringLiteral("0"));
        }
        if (answer->remember) {
            QString whyNot;
            if (secrets_.write(ftpSecretKey(account_.user, account_.host, account_.port),
                               answer->password, &whyNot))
                setPasswordKept(true);
            else
                dialogs_.message(whyNot, store::Dialogs::Icon::Information);
        }
    }
    password_ = *password;
    const QString accepted =
        settings_.get(settings::ftp::AcceptedCertificates, account_.host.toLower(), QString());
    connection_ = std::make_unique<FtpConnection>(
        account_, password_, options_.timeoutSeconds,
        accepted.isEmpty() ? std::nullopt : std::optional<QString>(accepted));
    return true;
}

bool MailTransfer::passwordKept() const {
    return store::SettingsStore::toFlag(settings_.get(settings::bbsSection(account_.bbsName),
                                                      settings::ftp::PasswordKept.key,
                                                      settings::ftp::PasswordKept.fallback));
}

void MailTransfer::setPasswordKept(bool kept) {
    settings_.save(settings::bbsSection(account_.bbsName), settings::ftp::PasswordKept.key,
                   kept ? QStringLiteral("1") : QStringLiteral("0"));
}

void MailTransfer::forgetPassword() {
    secrets_.remove(ftpSecretKey(account_.user, account_.host, account_.port));
    setPasswordKept(false);
}

bool MailTransfer::retryAfter(const FtpOutcome& outcome) {
    if (outcome.kind == Kind::LoginDenied && passwordFromKeyring_) {
        // A remembered password that no longer works is asked again next time.
        forgetPassword();
        passwordFromKeyring_ = false;
        return false;
    }
    if (outcome.kind != Kind::CertificateUnknown || outcome.certificateFingerprint.isEmpty())
        return false;
    const QString question =
        QStringLiteral("Palvelimen %1 varmennetta ei voitu todentaa järjestelmän "
                       "varmennevarastosta (se voi olla palvelimen itse allekirjoittama).\n\n"
                       "Varmenteen SHA-256-sormenjälki:\n%2\n\n"
                       "Luotetaanko tähän varmenteeseen palvelimella %1? Vastaa kyllä vain, jos "
                       "sormenjälki on sama, jonka järjestelmän ylläpitäjä on kertonut.")
            .arg(account_.host, outcome.certificateFingerprint);
    if (dialogs_.ask(question, store::Dialogs::Icon::Question, false) !=
        store::Dialogs::Answer::Yes)
        return false;
    settings_.save(settings::ftp::AcceptedCertificates, account_.host.toLower(),
                   outcome.certificateFingerprint);
    connection_ = std::make_unique<FtpConnection>(account_, password_, options_.timeoutSeconds,
                                                  outcome.certificateFingerprint);
    return true;
}

TransferResult MailTransfer::failure(const FtpOutcome& outcome, const QString& note) const {
    TransferResult result;
    result.status = Status::Failed;
    result.details = detailsOf(outcome);
    const QString& host = account_.host;
    QString text;
    switch (outcome.kind) {
    case Kind::Cancelled:
        result.status = Status::Cancelled;
        text = QStringLiteral("Siirto peruutettiin.");
        break;
    case Kind::LoginDenied:
        text = QStringLiteral("Palvelin %1 ei hyväksynyt käyttäjätunnusta %2 tai salasanaa.")
                   .arg(host, account_.user);
        break;
    case Kind::TlsRefused:
        text = QStringLiteral("Palvelin %1 ei tarjoa salattua yhteyttä (TLS), jonka asetukset "
                              "vaativat. Salasanaa tai tiedostoja ei lähetetty.")
                   .arg(host);
        break;
    case Kind::TlsFailed:
        text = QStringLiteral("Salattua yhteyttä palvelimeen %1 ei saatu muodostettua.").arg(host);
        break;
    case Kind::CertificateUnknown:
        text = QStringLiteral("Palvelimen %1 varmenteeseen ei luotettu, joten yhteys "
                              "katkaistiin ennen kirjautumista.")
                   .arg(host);
        break;
    case Kind::HostNotFound:
        text = QStringLiteral("Palvelinta %1 ei löytynyt. Tarkista palvelimen nimi "
                              "asetuksista.")
                   .arg(host);
        break;
    case Kind::CouldNotConnect:
        text = QStringLiteral("Palvelimeen %1 (portti %2) ei saatu yhteyttä.")
                   .arg(host)
                   .arg(account_.port);
        break;
    case Kind::TimedOut:
        text = QStringLiteral("Palvelin %1 ei vastannut %2 sekuntiin, joten siirto "
                              "keskeytettiin.")
                   .arg(host)
                   .arg(options_.timeoutSeconds);
        break;
    case Kind::Dropped:
        text = QStringLiteral("Palvelin %1 katkaisi yhteyden kesken siirron.").arg(host);
        break;
    case Kind::RemoteFileMissing:
        text = QStringLiteral("Palvelimella %1 ei ole tiedostoa.").arg(host);
        break;
    case Kind::LocalFileError:
        text = QStringLiteral("Tiedostoa ei voitu lukea tai kirjoittaa.");
        break;
    case Kind::Ok:
    case Kind::Other:
        text = QStringLiteral("Siirto palvelimen %1 kanssa epäonnistui.").arg(host);
        break;
    }
    result.message = note.isEmpty() ? text : text + u' ' + note;
    return result;
}

bool MailTransfer::reportBytes(qint64 done, qint64 total) {
    if (total > 0) {
        progress_.setMaximum(kBarSteps);
        progress_.setValue(static_cast<int>(std::min(done, total) * kBarSteps / total));
    }
    const qint64 ms = std::max<qint64>(sinceStart_.elapsed(), 1);
    const QString amount = total > 0
                               ? QStringLiteral("%1 / %2 kt").arg(kilobytes(done), kilobytes(total))
                               : QStringLiteral("%1 kt").arg(kilobytes(done));
    progress_.setStatus(kBytesLine,
                        QStringLiteral("%1, %2 kt/s").arg(amount, kilobytes(done * 1000 / ms)));
    return !progress_.cancelRequested();
}

TransferResult MailTransfer::send() {
    TransferResult result;
    progress_.setStatus(kSendLine, QStringLiteral("Lähetetään vastauspakettia"));
    progress_.setMarker(kSendLine);
    if (!account_.configured()) {
        result.message =
            QStringLiteral("Postijärjestelmälle %1 ei ole määritetty FTP-yhteyttä. Määritä se "
                           "asetusten sivulla \"Yhteys\".")
                .arg(account_.bbsName);
        return result;
    }
    const QString localPath = waitingReplyPath(settings_, account_.bbsName);
    if (localPath.isEmpty() || !QFileInfo(localPath).isFile()) {
        result.status = Status::Nothing;
        result.message = QStringLiteral("Lähetettävää vastauspakettia ei ole.");
        return result;
    }
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = QStringLiteral("Vastauspakettia %1 ei voitu lukea.").arg(shown(localPath));
        return result;
    }
    if (!connect(&result))
        return result;
    const QString note = QStringLiteral("Vastauspaketti jäi lähetyskansioon.");
    const qint64 size = file.size();
    FtpOutcome outcome;
    do {
        file.seek(0);
        sinceStart_.start();
        outcome =
            connection_->upload(file, size, account_.replyName, [this](qint64 done, qint64 total) {
                return reportBytes(done, total);
            });
    } while (!outcome.ok() && retryAfter(outcome));
    if (!outcome.ok())
        return failure(outcome, note);

    qint64 held = -1;
    const FtpOutcome sized = connection_->remoteSize(account_.replyName, &held);
    if (!sized.ok() || held != size) {
        result.message = QStringLiteral("Palvelin %1 ei vahvistanut saaneensa koko "
                                        "vastauspakettia (%2 tavua, palvelimella %3). %4")
                             .arg(account_.host)
                             .arg(size)
                             .arg(held < 0 ? QStringLiteral("ei tietoa") : QString::number(held))
                             .arg(note);
        result.details = detailsOf(sized);
        return result;
    }
    file.close();

    result.status = Status::Done;
    if (!options_.keepSentPackets) {
        if (!QFile::remove(localPath))
            result.message = QStringLiteral("Lähetettyä vastauspakettia %1 ei voitu poistaa.")
                                 .arg(shown(localPath));
        return result;
    }
    const QString folder = sentFolder(folders_, settings_);
    const QFileInfo info(localPath);
    const QString target = folder + info.completeBaseName() + u'-' +
                           clock_.now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + u'.' +
                           info.suffix();
    if (!QDir().mkpath(folder) || !QFile::rename(localPath, target)) {
        result.message = QStringLiteral("Vastauspaketti lähetettiin, mutta sitä ei voitu siirtää "
                                        "kansioon %1.")
                             .arg(shown(folder));
        return result;
    }
    result.sentPath = target;
    return result;
}

QString MailTransfer::fetchedPath(const QString& name) {
    const QString folder =
        store::AppFolders::withTrailingSlash(settings_.get(settings::DownloadFolder));
    const QString path = folder + name;
    if (!QFileInfo::exists(path))
        return path;
    // An older packet of the same name is kept under a numbered name that nothing opens by
    // itself.
    for (int n = 1;; ++n) {
        const QString aside = path + u'.' + QString::number(n);
        if (!QFileInfo::exists(aside))
            return QFile::rename(path, aside) ? path : QString();
    }
}

TransferResult MailTransfer::fetch() {
    TransferResult result;
    progress_.setStatus(kFetchLine, QStringLiteral("Haetaan viestipakettia"));
    progress_.setMarker(kFetchLine);
    progress_.setStatus(kBytesLine, QString());
    if (!account_.configured()) {
        result.message =
            QStringLiteral("Postijärjestelmälle %1 ei ole määritetty FTP-yhteyttä. Määritä se "
                           "asetusten sivulla \"Yhteys\".")
                .arg(account_.bbsName);
        return result;
    }
    const QString downloadFolder = settings_.get(settings::DownloadFolder);
    const QString name = localName(account_.packetName);
    if (downloadFolder.isEmpty() || name.isEmpty()) {
        result.message = downloadFolder.isEmpty()
                             ? QStringLiteral("Vastaanottokansiota ei ole valittu. Valitse se "
                                              "asetuksista.")
                             : QStringLiteral("Viestipaketin nimeä palvelimella ei ole "
                                              "määritetty.");
        return result;
    }
    const QString folder = store::AppFolders::withTrailingSlash(downloadFolder);
    if (!QDir().mkpath(folder)) {
        result.message =
            QStringLiteral("Vastaanottokansiota %1 ei voitu luoda.").arg(shown(folder));
        return result;
    }
    // The packet is written under a temporary name that no packet pattern matches, and gets
    // its own name only once it is complete.
    QTemporaryFile part(folder + QStringLiteral("rilo-haku-XXXXXX.osittainen"));
    if (!part.open()) {
        result.message =
            QStringLiteral("Vastaanottokansioon %1 ei voi kirjoittaa.").arg(shown(folder));
        return result;
    }
    if (!connect(&result))
        return result;

    QString remoteName = account_.packetName;
    qint64 expected = 0;
    auto download = [&](const QString& fileName) {
        part.resize(0);
        part.seek(0);
        sinceStart_.start();
        return connection_->download(fileName, part, [&](qint64 done, qint64 total) {
            expected = total;
            return reportBytes(done, total);
        });
    };
    FtpOutcome outcome;
    do {
        outcome = download(remoteName);
    } while (!outcome.ok() && retryAfter(outcome));
    if (outcome.kind == Kind::RemoteFileMissing) {
        // The server may list the name in another letter case; its own spelling is kept.
        QStringList names;
        if (connection_->listNames(&names).ok()) {
            for (const QString& listed : std::as_const(names)) {
                if (listed.compare(remoteName, Qt::CaseInsensitive) == 0 && listed != remoteName) {
                    remoteName = listed;
                    account_.packetName = listed;
                    settings_.save(settings::bbsSection(account_.bbsName),
                                   settings::ftp::Packet.key, listed);
                    outcome = download(remoteName);
                    break;
                }
            }
        }
    }
    if (outcome.kind == Kind::RemoteFileMissing) {
        result.status = Status::Nothing;
        result.message = QStringLiteral("Uutta postia ei ole.");
        result.details = detailsOf(outcome);
        return result;
    }
    if (!outcome.ok()) {
        // Only a transfer that had begun leaves something to speak of.
        const bool begun = outcome.kind == Kind::Dropped || outcome.kind == Kind::Cancelled ||
                           outcome.kind == Kind::TimedOut || outcome.kind == Kind::LocalFileError;
        return failure(outcome, begun
                                    ? QStringLiteral("Keskeneräistä viestipakettia ei tallennettu.")
                                    : QString());
    }
    if (!part.flush() || (expected > 0 && part.size() != expected)) {
        FtpOutcome dropped = outcome;
        dropped.kind = Kind::Dropped;
        return failure(dropped, QStringLiteral("Keskeneräistä viestipakettia ei tallennettu."));
    }
    if (part.size() == 0) {
        result.status = Status::Nothing;
        result.message = QStringLiteral("Uutta postia ei ole.");
        return result;
    }
    const QString target = fetchedPath(localName(remoteName));
    if (target.isEmpty() || !part.rename(target)) {
        // The packet came whole and the system may count its messages as delivered: it stays.
        part.setAutoRemove(false);
        result.message = QStringLiteral("Viestipaketti haettiin, mutta sitä ei voitu nimetä "
                                        "tiedostoksi %1. Se on tallessa nimellä %2.")
                             .arg(shown(folder + localName(remoteName)), shown(part.fileName()));
        return result;
    }
    part.setAutoRemove(false);
    result.status = Status::Done;
    result.packetPath = target;
    return result;
}

} // namespace rilo::transfer
