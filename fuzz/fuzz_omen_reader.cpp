// Feeds arbitrary information, system, name and message files to the OMEN reader. The first
// byte says which optional files are present; then three little-endian 16-bit lengths give the
// sizes of the information, system and name files, and the rest is the message file.

#include "FuzzSession.h"
#include "import/ImportProgress.h"
#include "import/OmenReader.h"
#include "store/SettingsStore.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rilo;
    static QTemporaryDir dir;
    static store::SettingsStore settings(dir.filePath(QStringLiteral("rilo.ini")));
    if (size < 7)
        return 0;
    const uint8_t present = data[0];
    size_t at = 7;
    auto take = [&](int lengthIndex) {
        const size_t wanted = data[1 + 2 * lengthIndex] | (size_t(data[2 + 2 * lengthIndex]) << 8);
        const size_t length = std::min(wanted, size - at);
        QByteArray part(reinterpret_cast<const char*>(data + at), qsizetype(length));
        at += length;
        return part;
    };
    const QByteArray info = take(0);
    const QByteArray system = take(1);
    const QByteArray names = take(2);
    const QByteArray messages(reinterpret_cast<const char*>(data + at), qsizetype(size - at));

    store::SessionDatabase& db = fuzz::session();
    store::Transaction transaction(db.database());
    store::SessionRecord record;
    record.bbsId = QStringLiteral("12");
    db.saveSession(record);
    importer::SilentProgress progress;
    importer::OmenReader reader(db, settings, progress,
                                QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
    reader.readData((present & 1) ? &info : nullptr, system, (present & 2) ? &names : nullptr,
                    messages);
    return 0;
}
