#pragma once

#include <QProcess>
#include <QString>

namespace rilo::test {

// The test's own FTP server (ftp_test_server.py with pyftpdlib) on 127.0.0.1 and a free port,
// serving root with the given login. Stopped when the object goes away.
class FtpTestServer {
public:
    // mode: "normal", "drop-download", "drop-upload" or "slow"; tlsCertificate: a PEM file with
    // key and certificate to require TLS, empty for plain FTP.
    FtpTestServer(const QString& root, const QString& user, const QString& password,
                  const QString& mode = QStringLiteral("normal"),
                  const QString& tlsCertificate = QString());
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // 0 when the server did not start.
    int port() const { return port_; }
    // The commands the server received, one name a line.
    QString commandLog() const;
    // The server's own output, for a failing test's message.
    QString errorOutput();

private:
    QProcess process_;
    QString log_;
    int port_ = 0;
};

} // namespace rilo::test
