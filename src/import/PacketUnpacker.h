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
    // The archiver's own output when it failed, for a details box or standard error.
    QString details;
};

class PacketContents;
class ZipReadAhead;

// Unpacks a packet into memory: ZIP inside the program, straight from the packet; the others
// with their command-line archivers, run on a copy of the packet in workFolder (a folder of this
// import alone, ending with "/") and checked for their exit status, after which the files they
// wrote are read in.
class PacketUnpacker {
public:
    // readAhead: a ZIP packet read ahead while the program started, taken when it is the one
    // unpacked; may be null.
    explicit PacketUnpacker(store::ProcessRunner& runner, ZipReadAhead* readAhead = nullptr);

    UnpackResult unpack(const QString& packetPath, const QString& workFolder,
                        PacketContents& contents);

    // Unpacks a packet that lies in workFolder into files beside it (a waiting reply packet
    // that a new reply joins).
    UnpackResult unpackInFolder(const QString& workFolder, const QString& packetName);

private:
    int archiverOf(const QString& packetPath, UnpackResult& result) const;
    QString runArchiver(int archiver, const QString& workFolder, const QString& packetName,
                        QString& details);

    store::ProcessRunner& runner_;
    ZipReadAhead* readAhead_;
};

} // namespace rilo::importer
