#include "ZipWriter.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace rilo::reply {

QString writeZip(const QString& archivePath, const QStringList& filePaths) {
    const QString failed =
        QStringLiteral("Vastauspakettia %1 ei voitu kirjoittaa: levy voi olla täynnä.")
            .arg(archivePath);
    QFile::remove(archivePath);
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive)
        return failed;
    for (const QString& path : filePaths) {
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            QFile::remove(archivePath);
            return failed;
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        QFile::remove(archivePath);
        return failed;
    }
    return {};
}

} // namespace rilo::reply
