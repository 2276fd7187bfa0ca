#include "FuzzSession.h"

#include <QDir>
#include <QTemporaryDir>

namespace rilo::fuzz {

store::SessionDatabase& session() {
    static QTemporaryDir dir;
    static std::unique_ptr<store::SessionDatabase> db = [] {
        const QString path = dir.filePath(QStringLiteral("fuzz.dks"));
        store::SessionDatabase::create(path);
        auto opened = std::make_unique<store::SessionDatabase>(path);
        opened->beginBulkLoad();
        return opened;
    }();
    return *db;
}

} // namespace rilo::fuzz
