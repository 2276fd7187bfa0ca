#pragma once

#include <QString>

namespace rilo::importer {

class PacketContents;

// Extracts every entry of a ZIP archive into a folder with libzip: stored subfolders are
// recreated, existing files overwritten. An entry whose name would leave the folder ("..", an
// absolute path) or that is a symbolic link is refused, and nothing of it is written.
// Returns an empty text on success, otherwise a Finnish message.
QString extractZip(const QString& archivePath, const QString& targetFolder);

// How the memory of a large entry gets its pages: another core makes them while the entry is
// inflated.
enum class LargeEntryPages {
    // The kernel fills whole ranges at a time: the fastest way, but it holds the process's memory
    // map for each range.
    MapLocked,
    // Writes that change no byte make them one by one, holding no process-wide lock: for reading
    // while a window starts, whose library loading would otherwise wait for the map.
    Unlocked,
};

// Reads every file entry of a ZIP archive into memory, refusing the same entries as extractZip.
// Deflated entries are inflated by libdeflate and checked against their CRC-32.
QString readZip(const QString& archivePath, PacketContents& contents,
                LargeEntryPages pages = LargeEntryPages::MapLocked);

} // namespace rilo::importer
