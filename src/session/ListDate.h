#pragma once

#include <QDateTime>
#include <QString>

namespace rilo::session {

// A message's date as the list shows it, as mail programs do: only the time for today
// ("14:07"), the weekday and time for the six days before ("ti 14:07"), otherwise the short
// date and time ("3.5.1999 14:07"). Empty for an invalid date.
QString listDate(const QDateTime& date, const QDateTime& now);

} // namespace rilo::session
