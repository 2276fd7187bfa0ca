#include "PacketSizeLimit.h"

#include <QLocale>

#include <unistd.h>

#include <algorithm>
#include <limits>

namespace rilo::importer {
namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * kKiB;
constexpr qint64 kGiB = 1024 * kMiB;
constexpr qint64 kLargestPacket = 2 * kGiB;

// Deflate's best case: 258 bytes for every one or two bits. A little over that, and a block
// of slack for the stream's own framing.
constexpr qint64 kDeflateRatio = 1032;
constexpr qint64 kDeflateSlack = 1024;

qint64 physicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return qint64(pages) * qint64(pageSize);
}

} // namespace

qint64 packetSizeLimit() {
    static const qint64 limit = [] {
        const qint64 memory = physicalMemory();
        return memory > 0 ? std::min(kLargestPacket, memory / 2) : kLargestPacket;
    }();
    return limit;
}

qint64 largestInflatedSize(qint64 compressedSize) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    if (compressedSize < 0 || compressedSize > (kMax - kDeflateSlack) / kDeflateRatio)
        return kMax;
    return compressedSize * kDeflateRatio + kDeflateSlack;
}

QString sizeText(qint64 bytes) {
    static const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    if (bytes >= kGiB)
        return QStringLiteral("%1 Gt").arg(finnish.toString(double(bytes) / kGiB, 'f', 1));
    if (bytes >= kMiB)
        return QStringLiteral("%1 Mt").arg(finnish.toString(double(bytes) / kMiB, 'f', 1));
    if (bytes >= kKiB)
        return QStringLiteral("%1 kt").arg(finnish.toString(double(bytes) / kKiB, 'f', 1));
    return QStringLiteral("%1 tavua").arg(bytes);
}

QString fileTooLarge(const QString& packetName, const QString& fileName, qint64 size) {
    return QStringLiteral("Viestipaketin %1 tiedosto %2 on purettuna %3, eikä sitä voi avata: "
                          "viestipaketti saa olla purettuna enintään %4.")
        .arg(packetName, fileName, sizeText(size), sizeText(packetSizeLimit()));
}

QString packetTooLarge(const QString& packetName, qint64 size) {
    return QStringLiteral("Viestipaketin %1 tiedostot ovat purettuina yhteensä %2, eikä sitä voi "
                          "avata: viestipaketti saa olla purettuna enintään %3.")
        .arg(packetName, sizeText(size), sizeText(packetSizeLimit()));
}

} // namespace rilo::importer
