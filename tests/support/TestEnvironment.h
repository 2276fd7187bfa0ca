#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace rilo::test {

// A fresh temporary home for one test: RILO_HOME and HOME point into it, so no test touches the
// real user's files. The variables are restored when the object goes away.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString root() const { return dir_.path() + QStringLiteral("/"); }
    QString riloHome() const { return root() + QStringLiteral("rilo/"); }
    QString home() const { return root() + QStringLiteral("home/"); }
    // A path inside the temporary folder.
    QString path(const QString& name) const { return root() + name; }

private:
    QTemporaryDir dir_;
    QByteArray oldRiloHome_;
    QByteArray oldHome_;
};

// Reads a whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Writes a whole file, creating folders; false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);

QString testDataPath(const QString& name);
QString samplePacketPath(const QString& name);

} // namespace rilo::test
