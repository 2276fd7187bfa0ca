// Feeds arbitrary control and message files to the QWK reader. The input is split in two by
// its first two bytes (the control file's length, little-endian).

#include "FuzzSession.h"
#include "import/ImportProgress.h"
#include "import/QwkReader.h"
#include "store/SettingsStore.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rilo;
    static QTemporaryDir dir;
    static store::SettingsStore settings(dir.filePath(QStringLiteral("rilo.ini")));
    if (size < 2)
        return 0;
    const size_t controlSize = std::min<size_t>(size - 2, data[0] | (size_t(data[1]) << 8));
    const QByteArray control(reinterpret_cast<const char*>(data + 2), qsizetype(controlSize));
    const QByteArray messages(reinterpret_cast<const char*>(data + 2 + controlSize),
                              qsizetype(size - 2 - controlSize));

    store::SessionDatabase& db = fuzz::session();
    store::Transaction transaction(db.database());
    db.saveSession(store::SessionRecord{});
    importer::SilentProgress progress;
    importer::QwkReader reader(db, settings, progress);
    reader.setLinkAnswers(true);
    reader.readData(control, messages);
    return 0;
}
