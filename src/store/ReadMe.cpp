#include "ReadMe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rilo::store {

bool ensureReadMe(const AppFolders& folders, const QString& installedCopy) {
    const QString target = folders.readMeFile();
    if (QFileInfo::exists(target))
        return true;
    if (installedCopy.isEmpty() || !QFileInfo(installedCopy).isFile())
        return false;
    if (!QDir().mkpath(folders.programFolder()))
        return false;
    // Copied under a temporary name first, so a broken copy never stands as the read-me.
    const QString temp = target + QStringLiteral(".tmp");
    QFile::remove(temp);
    if (!QFile::copy(installedCopy, temp))
        return false;
    // The installed file may be read-only; the user's copy is theirs to edit.
    QFile::setPermissions(temp, QFile::permissions(temp) | QFile::ReadOwner | QFile::WriteOwner);
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        return QFileInfo::exists(target);
    }
    return true;
}

QString installedDataFile(const QString& fileName, const QString& applicationDir,
                          const QString& fallbackFolder) {
    const QString installed =
        QDir::cleanPath(applicationDir + QStringLiteral("/../share/rilo/") + fileName);
    if (QFileInfo(installed).isFile())
        return installed;
    if (!fallbackFolder.isEmpty()) {
        const QString fallback = QDir::cleanPath(fallbackFolder + u'/' + fileName);
        if (QFileInfo(fallback).isFile())
            return fallback;
    }
    return QString();
}

} // namespace rilo::store
