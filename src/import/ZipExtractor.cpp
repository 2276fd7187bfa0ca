#include "ZipExtractor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

#include <memory>

namespace rilo::importer {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// A relative path of plain components, or an empty text when the name would leave the folder.
QString safeRelativePath(const QString& name) {
    QString path = name;
    path.replace(u'\\', u'/');
    if (path.startsWith(u'/') || (path.size() >= 2 && path[1] == u':'))
        return {};
    QStringList parts;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..")
            return {};
        parts.append(part);
    }
    return parts.join(u'/');
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0)
        return false;
    return opsys == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

QString damaged(const QString& archivePath) {
    return QStringLiteral("Viestipaketti %1 on vahingoittunut, eikä sitä voitu purkaa.")
        .arg(QFileInfo(archivePath).fileName());
}

} // namespace

QString extractZip(const QString& archivePath, const QString& targetFolder) {
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error));
    if (!archive)
        return damaged(archivePath);

    const QDir target(targetFolder);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!rawName)
            return damaged(archivePath);
        const QString name = QString::fromUtf8(rawName);
        const QString relative = safeRelativePath(name);
        if (relative.isEmpty() || isSymbolicLink(archive.get(), index)) {
            return QStringLiteral("Viestipaketin tiedostoa \"%1\" ei purettu, koska se "
                                  "osoittaisi työkansion ulkopuolelle.")
                .arg(name);
        }
        const QString outPath = target.filePath(relative);
        if (name.endsWith(u'/') || name.endsWith(u'\\')) {
            if (!QDir().mkpath(outPath))
                return QStringLiteral("Kansiota %1 ei voitu luoda.").arg(outPath);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(outPath).path()))
            return QStringLiteral("Kansiota %1 ei voitu luoda.").arg(QFileInfo(outPath).path());

        std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), index, 0));
        if (!entry)
            return damaged(archivePath);
        // A link left in the work folder under the entry's name must not redirect the write.
        if (QFileInfo(outPath).isSymLink())
            QFile::remove(outPath);
        QFile out(outPath);
        // Unbuffered, so that a full disk shows at the write that failed.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return QStringLiteral("Tiedostoa %1 ei voitu kirjoittaa.").arg(outPath);
        const QString diskFull =
            QStringLiteral("Tiedostoa %1 ei voitu kirjoittaa: levy voi olla täynnä.").arg(outPath);
        char buffer[65536];
        qint64 total = 0;
        for (;;) {
            const zip_int64_t read = zip_fread(entry.get(), buffer, sizeof buffer);
            if (read < 0)
                return damaged(archivePath);
            if (read == 0)
                break;
            if (out.write(buffer, read) != read)
                return diskFull;
            total += read;
        }
        out.close();
        if (out.error() != QFileDevice::NoError || QFileInfo(outPath).size() != total)
            return diskFull;
    }
    return {};
}

} // namespace rilo::importer
