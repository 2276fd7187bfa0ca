#pragma once

#include "store/Dialogs.h"

#include <QString>
#include <QStringList>

namespace rilo::importer {

// File look-ups in the work folder. Packets from DOS systems name their files in upper case,
// others in lower case: every look-up ignores letter case. Folders end with "/".

// The path of the file in folder whose name equals name, letter case ignored; empty when none.
QString findFile(const QString& folder, const QString& name);

// Paths of the files in folder matching a wildcard pattern ("*.ndx", "omen??.*"), letter case
// ignored, sorted by name.
QStringList findFiles(const QString& folder, const QString& pattern);

// Removes every file in folder matching name (letter case ignored); a missing file is not an
// error.
void removeFiles(const QString& folder, const QString& pattern);

// The file chooser's filter for mail packets: QWK ("*.qw?") and OMEN ("omen??.*").
QString packetFileFilter();
// "Valitse viestipaketti" with that filter, starting in folder.
store::Dialogs::FileRequest packetFileRequest(const QString& folder);

} // namespace rilo::importer
