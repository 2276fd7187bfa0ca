#include "PacketFiles.h"

#include "store/FinnishText.h"

#include <QDir>
#include <QFile>

namespace rilo::importer {

QString findFile(const QString& folder, const QString& name) {
    const QStringList found = findFiles(folder, name);
    return found.isEmpty() ? QString() : found.first();
}

QStringList findFiles(const QString& folder, const QString& pattern) {
    QDir dir(folder);
    QStringList result;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (store::matchesPattern(pattern, name))
            result.append(dir.filePath(name));
    }
    return result;
}

void removeFiles(const QString& folder, const QString& pattern) {
    for (const QString& path : findFiles(folder, pattern))
        QFile::remove(path);
}

QString packetFileFilter() {
    return QStringLiteral("Kaikki viestipaketit (*.qw? *.QW? omen??.* OMEN??.*);;"
                          "QWK-paketit (*.qw? *.QW?);;OMEN-paketit (omen??.* OMEN??.*)");
}

store::Dialogs::FileRequest packetFileRequest(const QString& folder) {
    store::Dialogs::FileRequest request;
    request.title = QStringLiteral("Valitse viestipaketti");
    request.filter = packetFileFilter();
    request.folder = folder;
    return request;
}

} // namespace rilo::importer
