#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace rilo::session {

// Dates in the Finnish short form the user types and reads: "15.12.2026". Two-digit years
// 00-79 mean 2000-2079 and 80-99 mean 1980-1999.
QString shortDate(const QDate& date);
// None when the text is no such date (or no day of the calendar); blanks around it are allowed.
std::optional<QDate> readShortDate(const QString& text);

} // namespace rilo::session
