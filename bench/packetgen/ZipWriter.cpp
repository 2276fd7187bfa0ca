#include "ZipWriter.h"

#include <QFile>

#include <zip.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace rilo::bench {
namespace {

QString describe(zip_t* archive) {
    return QString::fromLocal8Bit(zip_strerror(archive));
}

} // namespace

QString ZipWriter::write(const QString& path, const QList<PacketEntry>& entries, Method method,
                         const QDateTime& modified) {
    int openError = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (archive == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return u"cannot create %1: %2"_s.arg(path, text);
    }
    // Discards the half-built archive on every early return.
    std::unique_ptr<zip_t, void (*)(zip_t*)> guard(archive, zip_discard);

    const zip_uint16_t compression = method == Method::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    const time_t mtime = static_cast<time_t>(modified.toSecsSinceEpoch());
    for (const PacketEntry& entry : entries) {
        // The entries' bytes live until zip_close() below has read them.
        zip_source_t* source = zip_source_buffer(archive, entry.data.constData(),
                                                 static_cast<zip_uint64_t>(entry.data.size()), 0);
        if (source == nullptr)
            return describe(archive);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.toLatin1().constData(), source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(source);
            return describe(archive);
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, at, compression, 0) != 0 ||
            zip_file_set_mtime(archive, at, mtime, 0) != 0)
            return describe(archive);
    }
    if (zip_close(archive) != 0)
        return u"cannot write %1: %2"_s.arg(path, describe(archive));
    guard.release();
    return QString();
}

} // namespace rilo::bench
