#pragma once

#include <QString>

#include <optional>

namespace rilo::compose {

// Reads a text file to insert into a message: UTF-8 when the file is valid UTF-8, otherwise the
// Windows character set; with ibmPc the IBM PC character set (code page 437). Line ends become
// "\n". nullopt when the file cannot be read.
std::optional<QString> ReadTextFile(const QString& path, bool ibmPc);

} // namespace rilo::compose
