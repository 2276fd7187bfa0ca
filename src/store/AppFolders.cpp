#include "AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace rilo::store {

AppFolders::AppFolders(const QProcessEnvironment& environment, const QString& documents) {
    homeFolder_ = withTrailingSlash(environment.value(QStringLiteral("HOME"), QDir::homePath()));
    documentsFolder_ = withTrailingSlash(
        documents.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                            : documents);
    if (documentsFolder_.isEmpty())
        documentsFolder_ = homeFolder_ + QStringLiteral("Documents/");
    const QString riloHome = environment.value(QStringLiteral("RILO_HOME"));
    if (!riloHome.isEmpty()) {
        programFolder_ = withTrailingSlash(riloHome);
        settingsFile_ = programFolder_ + QStringLiteral("rilo.ini");
        return;
    }
    QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (dataHome.isEmpty())
        dataHome = homeFolder_ + QStringLiteral(".local/share");
    QString configHome = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (configHome.isEmpty())
        configHome = homeFolder_ + QStringLiteral(".config");
    programFolder_ = withTrailingSlash(dataHome) + QStringLiteral("rilo/");
    settingsFile_ = withTrailingSlash(configHome) + QStringLiteral("rilo/rilo.ini");
}

QString AppFolders::downloadFolder() {
    return withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
}

bool AppFolders::ensureExists() const {
    return QDir().mkpath(programFolder_) && QDir().mkpath(QFileInfo(settingsFile_).path());
}

QString AppFolders::withTrailingSlash(const QString& folder) {
    if (folder.isEmpty())
        return folder;
    QString result = folder;
    while (result.size() > 1 && result.endsWith(u'/'))
        result.chop(1);
    if (result != u"/")
        result += u'/';
    return result;
}

} // namespace rilo::store
