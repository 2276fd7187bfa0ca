#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace rilo::store::qwkcharset {

// The character sets a QWK system may write its packets in (Session.Charset): code page 437
// (charset::Ibm, also for any value the choice does not offer), Latin-1 read and written as
// Windows-1252 (charset::Latin1) and UTF-8 (charset::Utf8). Single-byte sets keep a text's
// length; a character the set cannot hold is written as "?".
QString decode(QByteArrayView bytes, int charset);
QByteArray encode(QStringView text, int charset);

// The set's own value for what the user may choose: Ibm, Latin1 or Utf8.
int normalized(int charset);

// The characters of text that cannot reach a system in this set as themselves, each once, in
// the order they first appear. Latin-1 cannot carry "ã", nor code page 437 "π": their byte ends a
// line in a QWK text.
QString missing(QStringView text, int charset);

} // namespace rilo::store::qwkcharset
