#pragma once

#include <QString>

namespace rilo::importer {

class PacketContents;

// Extracts every entry of a ZIP archive into a folder with libzip: stored subfolders are
// recreated, existing files overwritten. An entry whose name would leave the folder ("..", an
// absolute path) or that is a symbolic link is refused, and nothing of it is written.
// Returns an empty text on success, otherwise a Finnish message.
QString extractZip(const QString& archivePath, const QString& targetFolder);

// Reads every file entry of a ZIP archive into memory, refusing the same entries as extractZip.
// Deflated entries are inflated by libdeflate and checked against their CRC-32.
QString readZip(const QString& archivePath, PacketContents& contents);

} // namespace rilo::importer
