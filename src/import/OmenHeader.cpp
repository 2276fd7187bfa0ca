#include "OmenHeader.h"

#include "store/SessionCodes.h"

#include <array>
#include <climits>

namespace rilo::importer {
namespace {

using namespace rilo::store;

// Splits off the text before the first separator; false (rest unchanged) when it does not occur.
bool take(QStringView& rest, QStringView separator, QStringView* head) {
    const qsizetype at = rest.indexOf(separator);
    if (at < 0)
        return false;
    *head = rest.left(at);
    rest = rest.mid(at + separator.size());
    return true;
}

// Splits off one line without its line end; false when no line end follows.
bool takeLine(QStringView& rest, QStringView* line) {
    if (!take(rest, u"\n", line))
        return false;
    if (line->endsWith(u'\r'))
        line->chop(1);
    return true;
}

// The decimal number at the start of text, leading spaces skipped, a sign allowed, as large as an
// int holds; 0 when there is none.
int leadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<qint64>(value * 10 + (text[i].unicode() - u'0'), qint64(INT_MAX) + 1);
    return int(std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX));
}

int statusOfMarker(QStringView marker) {
    if (marker == u"(R)")
        return msgstatus::Public | msgstatus::ReadMark;
    if (marker == u"(PR)")
        return msgstatus::Private | msgstatus::ReadMark;
    if (marker == u"(P)")
        return msgstatus::Private;
    return msgstatus::Public;
}

QTime parseTime(QStringView text) {
    QStringView hours;
    if (!take(text, u":", &hours))
        return QTime(0, 0);
    const QTime time(leadingNumber(hours), leadingNumber(text));
    return time.isValid() ? time : QTime(0, 0);
}

} // namespace

QDate OmenHeader::parseDate(QStringView text) {
    static constexpr std::array<QStringView, 12> kMonths = {u"Jan", u"Feb", u"Mar", u"Apr",
                                                            u"May", u"Jun", u"Jul", u"Aug",
                                                            u"Sep", u"Oct", u"Nov", u"Dec"};
    QStringView day;
    QStringView monthName;
    if (!take(text, u"-", &day) || !take(text, u"-", &monthName))
        return {};
    monthName = monthName.trimmed();
    int month = 0;
    for (std::size_t i = 0; i < kMonths.size() && month == 0; ++i) {
        if (monthName.compare(kMonths[i], Qt::CaseInsensitive) == 0)
            month = int(i) + 1;
    }
    int year = leadingNumber(text);
    if (year >= 0 && year <= 99)
        year += year < 80 ? 2000 : 1900;
    return QDate(year, month, leadingNumber(day));
}

std::optional<OmenHeader> OmenHeader::parse(QStringView header) {
    QStringView rest;
    QStringView skipped;
    QStringView firstLine;
    rest = header;
    if (!take(rest, u"#", &skipped) || !takeLine(rest, &firstLine))
        return std::nullopt;

    QStringView number;
    QStringView areaField;
    QStringView dateField;
    QStringView timeField;
    if (!take(firstLine, u"  ", &number) || !take(firstLine, u"  ", &areaField) ||
        !take(firstLine, u"  ", &dateField) || !take(firstLine, u"  ", &timeField))
        return std::nullopt;
    // Without a marker some systems end the line right after the chain field.
    QStringView chain;
    if (!take(firstLine, u"  ", &chain)) {
        chain = firstLine;
        firstLine = {};
    }

    QStringView names;
    QStringView sender;
    QStringView label;
    if (!takeLine(rest, &names) || !take(names, u" => ", &sender) || !take(rest, u": ", &label))
        return std::nullopt;

    OmenHeader h;
    h.nbr = leadingNumber(number);
    h.area = leadingNumber(areaField);
    const QDate date = parseDate(dateField);
    if (date.isValid())
        h.date = QDateTime(date, parseTime(timeField), Qt::UTC);
    if (chain.startsWith(u'('))
        chain = chain.mid(1);
    QStringView prev;
    if (!take(chain, u"/", &prev)) {
        prev = chain;
        chain = {};
    }
    h.chainPrev = leadingNumber(prev);
    h.chainNext = leadingNumber(chain);
    h.status = statusOfMarker(firstLine.trimmed());
    h.sender = sender.toString();
    h.recipient = names.toString();
    // The subject runs to the byte 2; a line end written before that byte is not part of it.
    while (rest.endsWith(u'\n') || rest.endsWith(u'\r'))
        rest.chop(1);
    h.subject = rest.toString();
    return h;
}

} // namespace rilo::importer
