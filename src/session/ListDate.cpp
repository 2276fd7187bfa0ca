#include "ListDate.h"

#include "ShortDate.h"

#include <array>

namespace rilo::session {

QString listDate(const QDateTime& date, const QDateTime& now) {
    if (!date.isValid())
        return {};
    static const std::array<QString, 7> weekdays = {
        QStringLiteral("ma"), QStringLiteral("ti"), QStringLiteral("ke"), QStringLiteral("to"),
        QStringLiteral("pe"), QStringLiteral("la"), QStringLiteral("su")};
    const QString time = date.time().toString(QStringLiteral("HH:mm"));
    const qint64 daysAgo = date.date().daysTo(now.date());
    if (daysAgo == 0)
        return time;
    if (daysAgo > 0 && daysAgo < 7)
        return weekdays.at(std::size_t(date.date().dayOfWeek() - 1)) + u' ' + time;
    return shortDate(date.date()) + u' ' + time;
}

} // namespace rilo::session
