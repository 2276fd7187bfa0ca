#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace rilo::app {

// One rilo per user and settings file. The first program to start listens on a local socket;
// a later start hands the file named on its command line (or nothing, to have the window
// raised) to it and ends. The socket only accepts the same user.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's name for a settings file: the user's name and a digest of the file's path.
    static QString socketName(const QString& settingsFile);

    // Gives path (absolute; empty: only raise the window) to the program listening on name.
    // False when none listens (or the path could not be written to it).
    static bool handOver(const QString& name, const QString& path, int timeoutMs = 3000);

    // Starts listening, replacing a socket file left by a program that ended without closing
    // it. False when another program listens already or the socket cannot be made.
    bool listen();

signals:
    // A later start handed a file over (empty: it only asked to be shown).
    void fileReceived(const QString& path);

private:
    void readHandOver();

    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace rilo::app
