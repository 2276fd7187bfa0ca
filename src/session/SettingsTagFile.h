#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace rilo::session {

// The lines of a text file of tag lines, in order, empty lines included; a line break at the
// end of the file ends the last line and adds no empty one. The file is read as UTF-8, or as
// Windows-1252 when it is not valid UTF-8. nullopt when the file cannot be read.
std::optional<QStringList> readTagFile(const QString& path);

} // namespace rilo::session
