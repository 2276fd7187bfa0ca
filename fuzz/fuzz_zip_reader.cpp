// Feeds arbitrary bytes to the import's ZIP reading as a packet file: the archive's directory,
// its claimed sizes, names and compressed data.

#include "import/PacketContents.h"
#include "import/ZipExtractor.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rilo;
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("PAKETTI.QWK"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    importer::PacketContents contents;
    importer::readZip(path, contents);
    return 0;
}
