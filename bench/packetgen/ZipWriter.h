#pragma once

#include "PacketEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace rilo::bench {

// Writes packet files into a new ZIP archive, replacing a file of that name. Every entry gets
// the same modification time, so equal input gives an equal archive.
class ZipWriter {
public:
    enum class Method { Deflate, Store };

    // Returns an error text, empty on success.
    static QString write(const QString& path, const QList<PacketEntry>& entries, Method method,
                         const QDateTime& modified);
};

} // namespace rilo::bench
