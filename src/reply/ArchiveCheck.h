#pragma once

#include "store/ProcessRunner.h"

#include <QString>
#include <QStringList>

namespace rilo::reply {

// Reads a reply archive back after packing: every reply file must be in it under its own name
// and with its size. ZIP archives are read with the ZIP library; the others are listed by their
// own archiver ("l"). Returns a Finnish message naming what is wrong, or an empty text.
QString checkArchive(const QString& archivePath, const QStringList& files, const QString& program,
                     store::ProcessRunner& runner);

} // namespace rilo::reply
