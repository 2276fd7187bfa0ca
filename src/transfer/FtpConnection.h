#pragma once

#include "FtpAccount.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace rilo::transfer {

// How a request to the server ended.
struct FtpOutcome {
    enum class Kind {
        Ok,
        Cancelled,
        LoginDenied,
        // TLS was required and the server does not offer it: nothing was sent.
        TlsRefused,
        TlsFailed,
        // The server's certificate is not trusted by the system's store nor accepted by the user;
        // certificateFingerprint then holds its SHA-256 fingerprint.
        CertificateUnknown,
        HostNotFound,
        CouldNotConnect,
        TimedOut,
        // The server closed the connection before the transfer was complete.
        Dropped,
        RemoteFileMissing,
        LocalFileError,
        Other,
    };
    Kind kind = Kind::Ok;
    // The server's own last replies, for the details of a message.
    QString serverReply;
    // libcurl's explanation, for the details.
    QString libraryText;
    QString certificateFingerprint;

    bool ok() const { return kind == Kind::Ok; }
};

// One FTP session with a mail system's server through libcurl: the login is made once and kept
// for the following requests. The password stays in this object's memory and goes only to the
// server. Certificates are checked against the system's store; a certificate whose fingerprint
// the user accepted for this host is taken as well.
class FtpConnection {
public:
    // Bytes done and the whole (0 when not known); returning false stops the transfer at once.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    FtpConnection(const FtpAccount& account, const QString& password, int timeoutSeconds,
                  std::optional<QString> acceptedFingerprint);
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    FtpOutcome download(const QString& remoteName, QIODevice& target, const Progress& progress);
    FtpOutcome upload(QIODevice& source, qint64 size, const QString& remoteName,
                      const Progress& progress);
    // The size the server reports for a file (SIZE).
    FtpOutcome remoteSize(const QString& remoteName, qint64* size);
    // The names in the login folder (NLST).
    FtpOutcome listNames(QStringList* names);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace rilo::transfer
