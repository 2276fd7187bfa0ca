#include "OwnedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace rilo::store {
namespace {

std::atomic<int> counter{0};

const QString kCopyPrefix = QStringLiteral(".rilo-tmp-");

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

bool processAlive(qint64 pid) {
    if (pid <= 0 || pid > INT_MAX)
        return false;
    if (pid == ::getpid())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool syncFolderOf(const QString& path) {
    const int fd = ::open(encoded(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString ownedPrefix(const QString& prefix) {
    return prefix + QString::number(::getpid()) + u'-';
}

QString uniqueOwnedName(const QString& prefix, const QString& suffix) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < 6; ++i)
        random += QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
    return ownedPrefix(prefix) + QString::number(++counter) + u'-' + random + suffix;
}

bool ownerIsGone(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix))
        return false;
    const QString rest = name.mid(prefix.size());
    const qsizetype dash = rest.indexOf(u'-');
    bool ok = false;
    const qint64 pid = rest.left(dash).toLongLong(&ok);
    // A name without a readable id is not ours to judge.
    return ok && !processAlive(pid);
}

void removeLeftovers(const QString& folder, const QString& prefix) {
    QDir dir(folder);
    const QStringList names = dir.entryList(
        QStringList{prefix + u'*'}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!ownerIsGone(name, prefix))
            continue;
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

void removeLeftoverCopies(const QString& folder) {
    removeLeftovers(folder, kCopyPrefix);
}

bool syncFile(const QString& path) {
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool replaceFile(const QString& source, const QString& target) {
    if (std::rename(encoded(source).constData(), encoded(target).constData()) == 0) {
        syncFolderOf(target);
        return true;
    }
    if (errno != EXDEV)
        return false;
    const QString beside = QFileInfo(target).absolutePath() + u'/' +
                           uniqueOwnedName(kCopyPrefix, QStringLiteral(".tmp"));
    if (!QFile::copy(source, beside) || !syncFile(beside) ||
        std::rename(encoded(beside).constData(), encoded(target).constData()) != 0) {
        QFile::remove(beside);
        return false;
    }
    syncFolderOf(target);
    QFile::remove(source);
    return true;
}

bool keepCopy(const QString& source, const QString& copy) {
    const QString beside = QFileInfo(copy).absolutePath() + u'/' +
                           uniqueOwnedName(kCopyPrefix, QStringLiteral(".tmp"));
    if (::link(encoded(source).constData(), encoded(beside).constData()) != 0 &&
        (!QFile::copy(source, beside) || !syncFile(beside))) {
        QFile::remove(beside);
        return false;
    }
    const bool renamed = std::rename(encoded(beside).constData(), encoded(copy).constData()) == 0;
    // When copy already is a name of the same file, rename() leaves both names in place.
    QFile::remove(beside);
    if (renamed)
        syncFolderOf(copy);
    return renamed;
}

} // namespace rilo::store
