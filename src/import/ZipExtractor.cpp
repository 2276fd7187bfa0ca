#include "ZipExtractor.h"

#include "LargeBuffer.h"
#include "PacketContents.h"
#include "PacketSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <libdeflate.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <thread>

namespace rilo::importer {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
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

QString refusedEntry(const QString& name) {
    return QStringLiteral("Viestipaketin tiedostoa \"%1\" ei purettu, koska se "
                          "osoittaisi työkansion ulkopuolelle.")
        .arg(name);
}

struct EntryName {
    QString relative;
    bool isFolder = false;
};

// The entry's path inside the target folder. Returns a Finnish message when the name cannot be
// read or would lead out of the folder (or the entry is a link), otherwise an empty text.
QString entryName(zip_t* archive, zip_uint64_t index, const QString& archivePath,
                  EntryName& entry) {
    const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!rawName)
        return damaged(archivePath);
    const QString name = QString::fromUtf8(rawName);
    entry.relative = safeRelativePath(name);
    if (entry.relative.isEmpty() || isSymbolicLink(archive, index))
        return refusedEntry(name);
    entry.isFolder = name.endsWith(u'/') || name.endsWith(u'\\');
    return {};
}

QString claimBeyondData(const QString& archivePath, const QString& name, zip_uint64_t size,
                        zip_uint64_t compressedSize) {
    return QStringLiteral("Viestipaketti %1 on vahingoittunut: sen tiedoston %2 kooksi on "
                          "merkitty %3, mutta pakattuna tiedostossa on vain %4.")
        .arg(QFileInfo(archivePath).fileName(), name, sizeText(qint64(size)),
             sizeText(qint64(compressedSize)));
}

// Checks what every entry says it holds before any of it is read, so that a small archive
// cannot make the program take more memory (or disk) than a packet may hold: no entry's
// compressed data larger than the archive, no entry more than its compressed data can give, and
// all together within packetSizeLimit(). Returns a Finnish message naming the file and its size,
// or an empty text.
QString checkClaimedSizes(zip_t* archive, const QString& archivePath) {
    const QString packetName = QFileInfo(archivePath).fileName();
    const auto archiveSize = zip_uint64_t(std::max<qint64>(QFileInfo(archivePath).size(), 0));
    const auto limit = zip_uint64_t(packetSizeLimit());
    zip_uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        constexpr zip_uint64_t kSizes = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
        if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & kSizes) != kSizes)
            return damaged(archivePath);
        const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString::number(i + 1);
        const zip_uint64_t most = stat.comp_method == ZIP_CM_STORE
                                      ? stat.comp_size
                                      : zip_uint64_t(largestInflatedSize(
                                            qint64(std::min<zip_uint64_t>(stat.comp_size, limit))));
        if (stat.comp_size > archiveSize)
            return QStringLiteral("Viestipaketti %1 on vahingoittunut: sen tiedoston %2 pakatuksi "
                                  "kooksi on merkitty %3, mutta koko viestipaketti on vain %4.")
                .arg(packetName, name, sizeText(qint64(stat.comp_size)),
                     sizeText(qint64(archiveSize)));
        if (stat.size > most)
            return claimBeyondData(archivePath, name, stat.size, stat.comp_size);
        if (stat.size > limit)
            return fileTooLarge(packetName, name, qint64(stat.size));
        total += stat.size;
        if (total > limit)
            return packetTooLarge(packetName, qint64(total));
    }
    return {};
}

// Reads from entry until its end into bytes, which comes sized to what the archive says the
// entry holds; an entry that holds more makes it grow, up to most bytes.
bool readAll(zip_file_t* entry, QByteArray& bytes, qsizetype most) {
    qsizetype total = 0;
    for (;;) {
        if (total == bytes.size()) {
            // Full as announced: only a longer entry than announced needs more room.
            char probe[4096];
            const zip_int64_t more = zip_fread(entry, probe, sizeof probe);
            if (more < 0)
                return false;
            if (more == 0)
                return true;
            if (more > most - total)
                return false;
            bytes.append(probe, qsizetype(more));
            total += qsizetype(more);
            continue;
        }
        const zip_int64_t read =
            zip_fread(entry, bytes.data() + total, zip_uint64_t(bytes.size() - total));
        if (read < 0)
            return false;
        if (read == 0)
            break;
        total += qsizetype(read);
    }
    bytes.truncate(total);
    return true;
}

// Reads from entry exactly size bytes into data: an entry longer or shorter than that is
// damaged.
bool readExactly(zip_file_t* entry, char* data, qsizetype size) {
    qsizetype total = 0;
    while (total < size) {
        const zip_int64_t read = zip_fread(entry, data + total, zip_uint64_t(size - total));
        if (read <= 0)
            return false;
        total += qsizetype(read);
    }
    char probe = 0;
    return zip_fread(entry, &probe, 1) == 0;
}

// Large files get memory of their own; the rest is held in QByteArray.
constexpr zip_uint64_t kLargeFile = 4 * 1024 * 1024;

// A deflated entry: its compressed bytes read whole and inflated in one call into out (sized to
// what the archive announces), which is several times faster than inflating through the archive
// library. false when the data is damaged.
bool inflateEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat,
                  libdeflate_decompressor* decompressor, char* out) {
    std::unique_ptr<zip_file_t, EntryCloser> entry(
        zip_fopen_index(archive, index, ZIP_FL_COMPRESSED));
    if (!entry)
        return false;
    // Large compressed data goes into huge pages too: tens of megabytes in small pages would
    // cost a page fault every four kilobytes.
    const auto compressedSize = qsizetype(stat.comp_size);
    std::unique_ptr<LargeBuffer> large;
    QByteArray small;
    char* compressed = nullptr;
    if (stat.comp_size >= kLargeFile) {
        large = std::make_unique<LargeBuffer>(compressedSize);
        large->prefaultByWriting(0, compressedSize);
        compressed = large->data();
    } else {
        small.resize(compressedSize);
        compressed = small.data();
    }
    if (!readExactly(entry.get(), compressed, compressedSize))
        return false;
    size_t produced = 0;
    if (libdeflate_deflate_decompress(decompressor, compressed, size_t(compressedSize), out,
                                      size_t(stat.size), &produced) != LIBDEFLATE_SUCCESS ||
        produced != stat.size)
        return false;
    return libdeflate_crc32(0, out, size_t(stat.size)) == stat.crc;
}

// Reads one file entry into contents under name; false when the data is damaged.
bool readEntry(zip_t* archive, zip_uint64_t index, libdeflate_decompressor* decompressor,
               const QString& name, LargeEntryPages pages, PacketContents& contents) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0)
        return false;
    constexpr zip_uint64_t kLargest = std::numeric_limits<qsizetype>::max() / 2;
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                                     ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    const bool known =
        (stat.valid & kNeeded) == kNeeded && stat.size < kLargest && stat.comp_size < kLargest;
    if (known && stat.comp_method == ZIP_CM_DEFLATE && stat.encryption_method == ZIP_EM_NONE) {
        if (stat.size >= kLargeFile) {
            auto buffer = std::make_unique<LargeBuffer>(qsizetype(stat.size));
            // Fresh memory costs more to hand out than to inflate into: the other core readies
            // the later part of the buffer meanwhile.
            const qsizetype size = buffer->size();
            std::thread prefaulting([&buffer, size, pages] {
                if (pages == LargeEntryPages::MapLocked)
                    buffer->prefault(size / 3, size);
                else
                    buffer->prefaultByWriting(size / 3, size);
            });
            const bool inflated = inflateEntry(archive, index, stat, decompressor, buffer->data());
            prefaulting.join();
            if (!inflated)
                return false;
            contents.add(name, std::move(buffer));
            return true;
        }
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        if (!inflateEntry(archive, index, stat, decompressor, bytes.data()))
            return false;
        contents.add(name, std::move(bytes));
        return true;
    }
    // Stored and other entries through the archive library, which checks them itself.
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        return false;
    QByteArray bytes(known ? qsizetype(stat.size) : 0, Qt::Uninitialized);
    if (!readAll(entry.get(), bytes, qsizetype(packetSizeLimit())))
        return false;
    contents.add(name, std::move(bytes));
    return true;
}

} // namespace

QString readZip(const QString& archivePath, PacketContents& contents, LargeEntryPages pages) {
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error));
    if (!archive)
        return damaged(archivePath);
    std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor)
        return QStringLiteral("Viestipaketin %1 purkamiseen ei ollut muistia.")
            .arg(QFileInfo(archivePath).fileName());
    if (const QString refused = checkClaimedSizes(archive.get(), archivePath); !refused.isEmpty())
        return refused;

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        EntryName entry;
        if (const QString refused = entryName(archive.get(), index, archivePath, entry);
            !refused.isEmpty())
            return refused;
        if (entry.isFolder)
            continue;
        const QString& relative = entry.relative;
        try {
            if (!readEntry(archive.get(), index, decompressor.get(), relative, pages, contents))
                return damaged(archivePath);
        } catch (const std::bad_alloc&) {
            return QStringLiteral("Viestipaketin %1 tiedosto %2 on liian suuri luettavaksi "
                                  "muistiin.")
                .arg(QFileInfo(archivePath).fileName(), relative);
        }
    }
    return {};
}

QString extractZip(const QString& archivePath, const QString& targetFolder) {
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error));
    if (!archive)
        return damaged(archivePath);
    if (const QString refused = checkClaimedSizes(archive.get(), archivePath); !refused.isEmpty())
        return refused;

    const QDir target(targetFolder);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        EntryName named;
        if (const QString refused = entryName(archive.get(), index, archivePath, named);
            !refused.isEmpty())
            return refused;
        const QString outPath = target.filePath(named.relative);
        if (named.isFolder) {
            if (!QDir().mkpath(outPath))
                return QStringLiteral("Kansiota %1 ei voitu luoda.").arg(outPath);
            continue;
        }
        if (!QDir().mkpath(QFileInfo(outPath).path()))
            return QStringLiteral("Kansiota %1 ei voitu luoda.").arg(QFileInfo(outPath).path());

        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), index, 0, &stat) != 0)
            return damaged(archivePath);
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
            // No more than the entry said it holds, which was checked above.
            if (zip_uint64_t(total + read) > stat.size)
                return damaged(archivePath);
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
