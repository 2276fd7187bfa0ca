#include "ShortDate.h"

#include <QLocale>
#include <QRegularExpression>

namespace rilo::session {

using namespace Qt::StringLiterals;

QString shortDate(const QDate& date) {
    static const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    return finnish.toString(date, QLocale::ShortFormat);
}

std::optional<QDate> readShortDate(const QString& text) {
    static const QRegularExpression form(uR"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4}|\d{2})\s*$)"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int year = match.captured(3).toInt();
    if (match.capturedLength(3) == 2)
        year += year < 80 ? 2000 : 1900;
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace rilo::session
