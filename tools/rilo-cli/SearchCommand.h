#pragma once

#include <QStringList>

namespace rilo::cli {

// rilo-cli search SESSIONFILE [--keyword TEXT] [--area NAME] [--from NAME] [--to NAME]
//                 [--subject TEXT] [--before D.M.YYYY | --after D.M.YYYY | --on D.M.YYYY]
// Prints one line per incoming message found, in the order the search finds them: number, area,
// date and time, sender and subject, separated by tabs. Returns the exit status.
int searchSession(const QStringList& args);

// The command's lines of the usage text.
QString searchUsage();

} // namespace rilo::cli
