#pragma once

#include <QString>
#include <QStringList>

namespace rilo::reply {

// Packs files into a new ZIP archive with libzip, each under its own file name (no folders).
// An archive of that name is replaced. Returns an empty text on success, otherwise a Finnish
// message; on failure no archive is left at archivePath.
QString writeZip(const QString& archivePath, const QStringList& filePaths);

} // namespace rilo::reply
