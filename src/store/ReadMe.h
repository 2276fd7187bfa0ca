#pragma once

#include "AppFolders.h"

#include <QString>

namespace rilo::store {

// Puts the read-me "Lueminut.txt" into the program folder at first start, copied from the
// installed data. A copy already there (perhaps edited by the user) is kept as it is. Returns
// true when the program folder holds the file afterwards.
bool ensureReadMe(const AppFolders& folders, const QString& installedCopy);

// Where the installed copy of one of rilo's data files lies: in "../share/rilo/" beside the
// program's folder, else in fallbackFolder (a development build names the source tree's data
// folder). Empty when neither holds it.
QString installedDataFile(const QString& fileName, const QString& applicationDir,
                          const QString& fallbackFolder);

} // namespace rilo::store
