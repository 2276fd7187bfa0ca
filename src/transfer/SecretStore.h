#pragma once

#include <QString>

#include <optional>

namespace rilo::transfer {

// Where remembered passwords live: the desktop's keyring. Tests put a fake in its place.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // nullopt when nothing is kept under key or no keyring answers.
    virtual std::optional<QString> read(const QString& key) = 0;
    // false when the secret could not be kept; whyNot then says why in Finnish.
    virtual bool write(const QString& key, const QString& secret, QString* whyNot) = 0;
    virtual void remove(const QString& key) = 0;
};

// The keyring key of an FTP login.
inline QString ftpSecretKey(const QString& user, const QString& host, int port) {
    return QStringLiteral("ftp://%1@%2:%3").arg(user, host.toLower()).arg(port);
}

} // namespace rilo::transfer
