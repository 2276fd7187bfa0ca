#include "FtpTestServer.h"

#include "TestEnvironment.h"

#include <QDeadlineTimer>
#include <QFileInfo>

namespace rilo::test {

FtpTestServer::FtpTestServer(const QString& root, const QString& user, const QString& password,
                             const QString& mode, const QString& tlsCertificate)
    : log_(root + QStringLiteral("/../ftp-commands.log")) {
    QStringList arguments{QStringLiteral(RILO_SOURCE_DIR "/tests/support/ftp_test_server.py"),
                          QStringLiteral("--root"),
                          root,
                          QStringLiteral("--log"),
                          log_,
                          QStringLiteral("--mode"),
                          mode};
    if (!tlsCertificate.isEmpty())
        arguments << QStringLiteral("--tls") << tlsCertificate;
    process_.start(QStringLiteral(RILO_TEST_PYTHON), arguments);
    if (!process_.waitForStarted(10000))
        return;
    // The login goes in on standard input, never on the command line.
    process_.write((user + u'\t' + password + u'\n').toUtf8());
    QDeadlineTimer deadline(20000);
    QByteArray output;
    while (!deadline.hasExpired() && !output.contains('\n')) {
        process_.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
        output += process_.readAllStandardOutput();
        if (process_.state() != QProcess::Running)
            break;
    }
    if (output.startsWith("PORT "))
        port_ = output.mid(5).trimmed().toInt();
}

FtpTestServer::~FtpTestServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString FtpTestServer::commandLog() const {
    return QString::fromUtf8(readFile(log_));
}

QString FtpTestServer::errorOutput() {
    return QString::fromUtf8(process_.readAllStandardError());
}

} // namespace rilo::test
