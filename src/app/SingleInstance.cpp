#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcessEnvironment>

namespace rilo::app {
namespace {

// A hand-over is the path in UTF-8 followed by a line end; the receiver answers "ok\n".
constexpr char kEnd = '\n';
const QByteArray kAcknowledge = QByteArrayLiteral("ok\n");

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , name_(name) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketName(const QString& settingsFile) {
    QString user = QProcessEnvironment::systemEnvironment().value(QStringLiteral("USER"));
    user.remove(QChar(u'/'));
    const QByteArray digest =
        QCryptographicHash::hash(settingsFile.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("rilo-%1-%2").arg(user, QString::fromLatin1(digest.left(16)));
}

bool SingleInstance::handOver(const QString& name, const QString& path, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(path.toUtf8() + kEnd);
    // Written at once more often than not; then there is nothing left to wait for.
    socket.flush();
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    // The answer tells that the running program has the path. A program busy with a long job
    // answers late; the path waits in the socket for it all the same, so this one may end.
    QByteArray answer;
    while (answer.size() < kAcknowledge.size() && socket.waitForReadyRead(timeoutMs * 10))
        answer += socket.readAll();
    return true;
}

bool SingleInstance::listen() {
    // A program that answers keeps the name. Asked first: with its access option the server
    // would take over a name in use rather than fail.
    {
        QLocalSocket probe;
        probe.connectToServer(name_);
        if (probe.waitForConnected(500))
            return false;
    }
    // What is left is the socket file of a program that ended without closing it.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_))
        return false;
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::readHandOver);
    return true;
}

void SingleInstance::readHandOver() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A path is short; anything past a few kilobytes without a line end is no hand-over.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 16384)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine();
            socket->write(kAcknowledge);
            socket->flush();
            emit fileReceived(QString::fromUtf8(line.chopped(1)));
        });
    }
}

} // namespace rilo::app
