#pragma once

#include "store/ProcessRunner.h"

#include <QByteArray>
#include <QString>

namespace rilo::importer {

// The archiver of a packet by the last three characters of its name, compared exactly as
// written in lower case ("zip", "arj", "lzh", "rar", "uc2"); -1 when none.
int archiverByExtension(const QString& packetName);

// The archiver by the first bytes of the file, tested in the order ZIP, ARJ, LHA, RAR; -1 when
// none matches (UC2 has no test).
int archiverBySignature(const QByteArray& firstBytes);

struct UnpackResult {
    // Archiver code for the session; ZIP (0) also when the packet was not recognised.
    int archiver = 0;
    bool unpacked = false;
    // A Finnish message when unpacking failed; empty otherwise.
    QString error;
};

// Unpacks a packet copied into the work folder: ZIP inside the program, the others with their
// command-line archivers run in the work folder and checked for their exit status.
class PacketUnpacker {
public:
    explicit PacketUnpacker(store::ProcessRunner& runner);

    UnpackResult unpack(const QString& workFolder, const QString& packetName);

private:
    QString runArchiver(int archiver, const QString& workFolder, const QString& packetName);

    store::ProcessRunner& runner_;
};

} // namespace rilo::importer
