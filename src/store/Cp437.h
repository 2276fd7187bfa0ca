#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace rilo::store {

// Code page 437, the IBM PC character set of BBS mail packets. One byte is one character in both
// directions, so a text keeps its length. Bytes below 0x80 are ASCII (control codes stay control
// codes, so line ends, Ctrl-Z and ANSI escapes survive); a character the code page cannot hold is
// written as '?'.
namespace cp437 {

QString decode(QByteArrayView bytes);
QByteArray encode(QStringView text);

// The same text as UTF-8, built in one pass without a UTF-16 copy; every byte equal to lineEnd
// (when given) becomes CR LF. For large message texts on their way into the database.
QByteArray decodeToUtf8(QByteArrayView bytes, std::optional<char> lineEnd = std::nullopt);

// The Unicode character of one code page 437 byte.
char16_t toUnicode(unsigned char byte);

} // namespace cp437
} // namespace rilo::store
