#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>

#include <optional>

namespace rilo::importer {

// Readers of the small ASCII fields of QWK files (message headers and the control file).

// The decimal number at the start of a field: leading spaces skipped (writers justify fields
// either way), an optional sign, then digits. A field without digits reads as 0; a number too
// large for an int reads as the largest int of its sign.
int qwkNumber(QByteArrayView field);

// A date "mm-dd-yy" or "mm-dd-yyyy" ("/" also serves as separator; the year is taken from its
// last two digits, 00-79 meaning 2000-2079 and 80-99 meaning 1980-1999) and a time "hh:mm"
// (anything after the minutes is ignored). An impossible date gives an invalid QDateTime; an
// impossible time with a good date gives midnight. Times are wall-clock times kept in UTC.
QDateTime qwkDateTime(QByteArrayView date, QByteArrayView time);
// The same in the form a session stores, "yyyy-MM-dd HH:mm:ss"; nullopt for an impossible date.
std::optional<QByteArray> qwkStoredDate(QByteArrayView date, QByteArrayView time);

// Messages.Status for the status character of a message header.
int qwkStatus(char character);

} // namespace rilo::importer
