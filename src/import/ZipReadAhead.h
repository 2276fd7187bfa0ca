#pragma once

#include "PacketContents.h"

#include <QString>

#include <optional>
#include <thread>

namespace rilo::importer {

// Reads a ZIP packet into memory on a thread of its own, started when the program starts with a
// packet to open, so that the packet is inflated while the window is being built. The import
// takes what was read when it comes to that very file; when the file changed meanwhile, was no
// ZIP or could not be read, the import reads it itself as always (and reports what is wrong).
class ZipReadAhead {
public:
    explicit ZipReadAhead(const QString& packetPath);
    ~ZipReadAhead();
    ZipReadAhead(const ZipReadAhead&) = delete;
    ZipReadAhead& operator=(const ZipReadAhead&) = delete;

    // The files of packetPath when it is the file read ahead, unchanged since; nullopt
    // otherwise. Waits for the reading to end. Whatever was read is handed out once at most.
    std::optional<PacketContents> take(const QString& packetPath);

    // What tells one state of a file from another: its device, inode, size and change times.
    struct FileStamp {
        qint64 device = 0;
        qint64 inode = 0;
        qint64 size = 0;
        qint64 modified = 0;
        qint64 changed = 0;
        bool operator==(const FileStamp&) const = default;
    };

private:
    std::optional<FileStamp> stamp_;
    PacketContents contents_;
    bool read_ = false;
    std::thread thread_;
};

} // namespace rilo::importer
