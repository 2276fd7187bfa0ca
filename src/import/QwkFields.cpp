#include "QwkFields.h"

#include <climits>

namespace rilo::importer {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Two digits at offset, the first of them possibly a space (" 7"); -1 when not a number.
int twoDigits(QByteArrayView text, qsizetype offset) {
    if (offset < 0 || offset + 2 > text.size())
        return -1;
    const char tens = text[offset];
    const char ones = text[offset + 1];
    if (!isDigit(ones) || !(isDigit(tens) || tens == ' '))
        return -1;
    return (tens == ' ' ? 0 : (tens - '0') * 10) + (ones - '0');
}

} // namespace

int qwkNumber(QByteArrayView field) {
    qsizetype i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        negative = field[i] == '-';
        ++i;
    }
    qint64 value = 0;
    for (; i < field.size() && isDigit(field[i]); ++i) {
        value = value * 10 + (field[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

namespace {

struct QwkStamp {
    int year, month, day, hour, minute;
};

std::optional<QwkStamp> qwkStamp(QByteArrayView date, QByteArrayView time) {
    date = date.trimmed();
    if (date.size() < 8)
        return std::nullopt;
    const int month = twoDigits(date, 0);
    const int day = twoDigits(date, 3);
    const int shortYear = twoDigits(date, date.size() - 2);
    if (month < 0 || day < 0 || shortYear < 0)
        return std::nullopt;
    const int year = shortYear < 80 ? 2000 + shortYear : 1900 + shortYear;
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    time = time.trimmed();
    int hour = twoDigits(time, 0);
    int minute = twoDigits(time, 3);
    if (!QTime::isValid(hour, minute, 0))
        hour = minute = 0;
    return QwkStamp{year, month, day, hour, minute};
}

} // namespace

QDateTime qwkDateTime(QByteArrayView date, QByteArrayView time) {
    const std::optional<QwkStamp> stamp = qwkStamp(date, time);
    if (!stamp)
        return {};
    return QDateTime(QDate(stamp->year, stamp->month, stamp->day),
                     QTime(stamp->hour, stamp->minute), Qt::UTC);
}

std::optional<QByteArray> qwkStoredDate(QByteArrayView date, QByteArrayView time) {
    const std::optional<QwkStamp> stamp = qwkStamp(date, time);
    if (!stamp)
        return std::nullopt;
    // Written by hand: this runs for every message, and a formatted print cost more than the
    // rest of the header.
    QByteArray text(19, Qt::Uninitialized);
    char* out = text.data();
    const auto put = [&out](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            out[i] = char('0' + value % 10);
            value /= 10;
        }
        out += digits;
    };
    put(stamp->year, 4);
    *out++ = '-';
    put(stamp->month, 2);
    *out++ = '-';
    put(stamp->day, 2);
    *out++ = ' ';
    put(stamp->hour, 2);
    *out++ = ':';
    put(stamp->minute, 2);
    *out++ = ':';
    put(0, 2);
    return text;
}

int qwkStatus(char character) {
    switch (character) {
    case ' ':
        return 1;
    case '-':
        return 5;
    case '+':
        return 6;
    case '*':
        return 10;
    case '~':
        return 126;
    case '`':
        return 130;
    case '!':
    case '$':
    case '%':
        return 16;
    case '#':
    case '^':
        return 20;
    default:
        return 0;
    }
}

} // namespace rilo::importer
