#pragma once

#include <QString>
#include <QTemporaryDir>

namespace rilo::bench {

// The real import of a packet, as the command-line tool runs it, with the program folder and the
// settings in a fresh temporary folder that lives as long as this object.
class PacketImport {
public:
    struct Result {
        bool ok = false;
        QString sessionPath;
        QString error;
    };

    PacketImport();

    // Saves the session at sessionFile when given; otherwise in the temporary folder.
    Result run(const QString& packet, const QString& sessionFile);

private:
    QTemporaryDir home_;
};

} // namespace rilo::bench
