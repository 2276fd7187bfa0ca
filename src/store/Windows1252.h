#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace rilo::store::windows1252 {

// The Windows character set, in which OMEN systems and the old DOS and Windows programs wrote
// their text files. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character and keep their
// own code, so nothing read is lost.
QString decode(QByteArrayView bytes);
// A character the set cannot hold becomes "?".
QByteArray encode(const QString& text);

} // namespace rilo::store::windows1252
