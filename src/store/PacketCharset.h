#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace rilo::store::packetcharset {

// The character sets an OMEN system names in its information file (Session.Charset): code page
// 437 (charset::Ibm), ISO Latin-1 (charset::Latin1) and the Finnish 7-bit set (charset::Sf7),
// which is ASCII with "[", "\", "]", "{", "|" and "}" standing for Ä, Ö, Å, ä, ö and å. Any other
// value reads and writes code page 437. One byte is one character both ways; a character the set
// cannot hold is written as "?". Bytes above 127 in 7-bit text are read as code page 437.
QString decode(QByteArrayView bytes, int charset);
QByteArray encode(QStringView text, int charset);

} // namespace rilo::store::packetcharset
