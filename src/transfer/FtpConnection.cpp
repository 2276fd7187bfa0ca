#include "FtpConnection.h"

#include <QByteArray>
#include <QIODevice>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstring>
#include <mutex>

namespace rilo::transfer {

namespace {

// The server's last replies kept for the details of a message.
constexpr qsizetype kKeptReplyLines = 6;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString sha256Fingerprint(X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!certificate || X509_digest(certificate, EVP_sha256(), digest, &length) != 1)
        return QString();
    const QByteArray bytes(reinterpret_cast<const char*>(digest), static_cast<int>(length));
    return QString::fromLatin1(bytes.toHex(':').toUpper());
}

} // namespace

struct FtpConnection::State {
    CURL* curl = nullptr;
    FtpAccount account;
    QByteArray user;
    QByteArray password;
    int timeoutSeconds = 60;
    std::optional<QString> acceptedFingerprint;

    char errorBuffer[CURL_ERROR_SIZE] = {};
    QStringList serverLines;
    QString seenFingerprint;
    bool certificateRejected = false;

    QIODevice* target = nullptr;
    QIODevice* source = nullptr;
    bool uploading = false;
    qint64 uploadSize = 0;
    const Progress* progress = nullptr;
    QByteArray listing;

    ~State() {
        // The password leaves no copy behind in freed memory.
        password.fill('\0');
        if (curl)
            curl_easy_cleanup(curl);
    }

    // Checks the server's certificate chain: the system's store decides, except for a host
    // whose certificate the user accepted, where exactly that certificate is taken.
    static int verifyChain(X509_STORE_CTX* context, void* arg) {
        auto* state = static_cast<State*>(arg);
        state->seenFingerprint = sha256Fingerprint(X509_STORE_CTX_get0_cert(context));
        if (state->acceptedFingerprint) {
            if (!state->seenFingerprint.isEmpty() &&
                state->seenFingerprint == *state->acceptedFingerprint) {
                X509_STORE_CTX_set_error(context, X509_V_OK);
                return 1;
            }
            state->certificateRejected = true;
            return 0;
        }
        if (X509_verify_cert(context) == 1)
            return 1;
        // The handshake fails here, before the login is sent.
        state->certificateRejected = true;
        return 0;
    }

    static CURLcode sslContext(CURL*, void* sslContext, void* arg) {
        SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(sslContext), &State::verifyChain,
                                         arg);
        return CURLE_OK;
    }

    // Keeps the server's replies only; what the client sends (the password among it) is never
    // looked at.
    static int debug(CURL*, curl_infotype type, char* data, size_t size, void* arg) {
        if (type != CURLINFO_HEADER_IN)
            return 0;
        auto* state = static_cast<State*>(arg);
        const QString line =
            QString::fromUtf8(data, static_cast<qsizetype>(size)).trimmed().left(300);
        if (!line.isEmpty())
            state->serverLines.append(line);
        while (state->serverLines.size() > kKeptReplyLines)
            state->serverLines.removeFirst();
        return 0;
    }

    static int transferInfo(void* arg, curl_off_t downloadTotal, curl_off_t downloaded,
                            curl_off_t uploadTotal, curl_off_t uploaded) {
        auto* state = static_cast<State*>(arg);
        if (!state->progress || !*state->progress)
            return 0;
        const bool goOn =
            state->uploading
                ? (*state->progress)(uploaded, uploadTotal > 0 ? uploadTotal : state->uploadSize)
                : (*state->progress)(downloaded, downloadTotal);
        return goOn ? 0 : 1;
    }

    static size_t write(char* data, size_t size, size_t count, void* arg) {
        auto* state = static_cast<State*>(arg);
        const qint64 length = static_cast<qint64>(size * count);
        if (state->target)
            return state->target->write(data, length) == length ? size * count : 0;
        state->listing.append(data, static_cast<qsizetype>(length));
        return size * count;
    }

    static size_t read(char* buffer, size_t size, size_t count, void* arg) {
        auto* state = static_cast<State*>(arg);
        const qint64 got = state->source->read(buffer, static_cast<qint64>(size * count));
        return got < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(got);
    }

    // Sets every option of a request afresh; the connection made earlier stays open for it.
    void prepare(const QString& remoteName) {
        curl_easy_reset(curl);
        QUrl url;
        url.setScheme(QStringLiteral("ftp"));
        url.setHost(account.host);
        url.setPort(account.port);
        url.setPath(u'/' + remoteName);
        curl_easy_setopt(curl, CURLOPT_URL, url.toEncoded().constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_USE_SSL,
                         account.tls == TlsMode::Required ? static_cast<long>(CURLUSESSL_ALL)
                         : account.tls == TlsMode::Off    ? static_cast<long>(CURLUSESSL_NONE)
                                                          : static_cast<long>(CURLUSESSL_TRY));
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &State::sslContext);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, this);
        // An accepted certificate names its host by the user's word, not by its own fields.
        if (acceptedFingerprint)
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
        if (!account.passive)
            curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
        const long timeout = timeoutSeconds;
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
        curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, timeout * 1000L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);
        errorBuffer[0] = '\0';
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &State::debug);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &State::transferInfo);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &State::write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        serverLines.clear();
        certificateRejected = false;
        target = nullptr;
        source = nullptr;
        uploading = false;
        progress = nullptr;
    }

    FtpOutcome perform() {
        const CURLcode code = curl_easy_perform(curl);
        FtpOutcome outcome;
        outcome.serverReply = serverLines.join(u'\n');
        outcome.libraryText =
            QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        using Kind = FtpOutcome::Kind;
        if (certificateRejected || code == CURLE_PEER_FAILED_VERIFICATION) {
            outcome.kind = Kind::CertificateUnknown;
            outcome.certificateFingerprint = seenFingerprint;
            return outcome;
        }
        switch (code) {
        case CURLE_OK:
            outcome.kind = Kind::Ok;
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            outcome.kind = Kind::Cancelled;
            break;
        case CURLE_LOGIN_DENIED:
            outcome.kind = Kind::LoginDenied;
            break;
        case CURLE_USE_SSL_FAILED:
            outcome.kind = Kind::TlsRefused;
            break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_SHUTDOWN_FAILED:
            outcome.kind = Kind::TlsFailed;
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            outcome.kind = Kind::HostNotFound;
            break;
        case CURLE_COULDNT_CONNECT:
            outcome.kind = Kind::CouldNotConnect;
            break;
        case CURLE_OPERATION_TIMEDOUT:
            outcome.kind = Kind::TimedOut;
            break;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_UPLOAD_FAILED:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_COULDNT_RETR_FILE:
            outcome.kind = Kind::Dropped;
            break;
        case CURLE_REMOTE_FILE_NOT_FOUND:
            outcome.kind = Kind::RemoteFileMissing;
            break;
        case CURLE_WRITE_ERROR:
        case CURLE_READ_ERROR:
            outcome.kind = Kind::LocalFileError;
            break;
        default:
            outcome.kind = Kind::Other;
            break;
        }
        return outcome;
    }
};

FtpConnection::FtpConnection(const FtpAccount& account, const QString& password, int timeoutSeconds,
                             std::optional<QString> acceptedFingerprint)
    : state_(std::make_unique<State>()) {
    initialiseCurlOnce();
    state_->curl = curl_easy_init();
    state_->account = account;
    state_->user = account.user.toUtf8();
    state_->password = password.toUtf8();
    state_->timeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : 60;
    state_->acceptedFingerprint = std::move(acceptedFingerprint);
}

FtpConnection::~FtpConnection() = default;

FtpOutcome FtpConnection::download(const QString& remoteName, QIODevice& target,
                                   const Progress& progress) {
    state_->prepare(remoteName);
    state_->target = &target;
    state_->progress = &progress;
    return state_->perform();
}

FtpOutcome FtpConnection::upload(QIODevice& source, qint64 size, const QString& remoteName,
                                 const Progress& progress) {
    state_->prepare(remoteName);
    state_->source = &source;
    state_->uploading = true;
    state_->uploadSize = size;
    state_->progress = &progress;
    curl_easy_setopt(state_->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(state_->curl, CURLOPT_READFUNCTION, &State::read);
    curl_easy_setopt(state_->curl, CURLOPT_READDATA, state_.get());
    curl_easy_setopt(state_->curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    return state_->perform();
}

FtpOutcome FtpConnection::remoteSize(const QString& remoteName, qint64* size) {
    state_->prepare(remoteName);
    curl_easy_setopt(state_->curl, CURLOPT_NOBODY, 1L);
    FtpOutcome outcome = state_->perform();
    curl_off_t length = -1;
    if (outcome.ok())
        curl_easy_getinfo(state_->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    *size = length;
    return outcome;
}

FtpOutcome FtpConnection::listNames(QStringList* names) {
    state_->prepare(QString());
    state_->listing.clear();
    curl_easy_setopt(state_->curl, CURLOPT_DIRLISTONLY, 1L);
    FtpOutcome outcome = state_->perform();
    names->clear();
    for (const QByteArray& line : state_->listing.split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty())
            names->append(name);
    }
    return outcome;
}

} // namespace rilo::transfer
