#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace rilo::store {

// The recipient meaning everybody in an area, and the stand-in for a missing subject, sender or
// recipient. Both are stored exactly as they stand.
inline const QString kEverybody = QStringLiteral("(kaikki)");
inline const QString kNothing = QStringLiteral("(ei mitään)");

// Returns the text before the first occurrence of separator and removes that head and the
// separator from text. When separator does not occur, returns the whole text, empties text and
// sets *found to false (readers of damaged packets check it).
QString splitFirst(QString& text, QStringView separator, bool* found = nullptr);

// Number of positions at which separator begins in text; overlapping occurrences count.
// An empty separator counts nothing.
qsizetype countOccurrences(QStringView text, QStringView separator);

// Splits a ";"-separated list. Without ";" the one entry is the text unchanged. Otherwise every
// entry before a ";" is kept as it stands except that the second and later entries lose their
// leading spaces, and the last entry is trimmed at both ends; a trailing ";" gives an empty last
// entry.
QStringList splitList(const QString& text);

// Replaces every occurrence of find, case-sensitively, scanning on behind each inserted
// replacement so that inserted text is never scanned again. An empty find changes nothing.
QString replaceAll(const QString& text, QStringView find, QStringView replacement);

// Lower-cases and trims a name. A name holding "@" (an address) stays so; "all", "kaikki" and
// "kaikille" become "(kaikki)"; any other name gets an upper-case first letter and an upper-case
// letter after each " ", "-", "+", "&", "/" and "\".
QString normalizeName(const QString& name);

// Direction of convertCharset.
enum CharsetDirection : int { ToIbm = 0, FromIbm = 1 };

// Converts between Unicode and the IBM PC character set (code page 437). On the IBM side each
// character of the text carries one byte value (0 to 255). Any other direction gives an empty
// text. The text keeps its length; a character code page 437 cannot hold becomes "?".
QString convertCharset(const QString& text, int direction);

} // namespace rilo::store
