#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rilo::test {

TestEnvironment::TestEnvironment()
    : oldRiloHome_(qgetenv("RILO_HOME"))
    , oldHome_(qgetenv("HOME")) {
    QDir().mkpath(riloHome());
    QDir().mkpath(home());
    qputenv("RILO_HOME", QFile::encodeName(riloHome()));
    qputenv("HOME", QFile::encodeName(home()));
}

TestEnvironment::~TestEnvironment() {
    qputenv("RILO_HOME", oldRiloHome_);
    qputenv("HOME", oldHome_);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QString testDataPath(const QString& name) {
    return QStringLiteral(RILO_TEST_DATA_DIR "/") + name;
}

QString samplePacketPath(const QString& name) {
    return QStringLiteral(RILO_SAMPLE_PACKETS_DIR "/") + name;
}

} // namespace rilo::test
