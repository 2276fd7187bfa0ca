#pragma once

#include <QString>

namespace rilo::compose {

// The program to run for an encoder or decoder setting. An empty setting means the bundled
// coder (bundledName). A bare name is taken from programFolder (where rilo itself lives) when
// an executable of that name is there, otherwise it is left for the PATH look-up; a path is
// used as it is.
QString CoderProgram(const QString& setting, const QString& bundledName,
                     const QString& programFolder);

} // namespace rilo::compose

namespace rilo::store {
struct ProcessResult;
}

namespace rilo::compose {

// The Finnish message for a coder run that did not succeed, naming the program; empty when the
// run succeeded. What the program wrote to standard error belongs in the message's details.
QString CoderFailureText(const QString& program, const store::ProcessResult& result);

} // namespace rilo::compose
