#include "InboxOrder.h"

#include "ListColumns.h"

#include "store/FinnishText.h"
#include "store/SessionCodes.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace rilo::session {
namespace {

using namespace Qt::StringLiterals;

// What the order compares for one message; a hundred thousand of these are sorted, so they
// stay small and hold no text.
struct Entry {
    qint64 index = 0;
    // The stored date text sorts as plain characters. In its usual form "yyyy-MM-dd HH:mm:ss"
    // its digits read as one number sort the same way; kDateNull and kDateUnusual mark the rest.
    qint64 date = 0;
    int area = 0;
    int nbr = 0;
    // Place of the subject, sender or recipient in Finnish order; NULL ranks first.
    int textRank = 0;
    int slot = 0; // the message's place in reading order
};

constexpr qint64 kDateNull = -2;
constexpr qint64 kDateUnusual = -1;

// The digits of "yyyy-MM-dd HH:mm:ss" as one number; kDateUnusual for text of another form.
qint64 dateNumber(QStringView text) {
    static constexpr char16_t kForm[] = u"0000-00-00 00:00:00";
    if (text.size() != qsizetype(std::size(kForm)) - 1)
        return kDateUnusual;
    qint64 number = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (kForm[i] != u'0') {
            if (c != kForm[i])
                return kDateUnusual;
        } else if (c < u'0' || c > u'9') {
            return kDateUnusual;
        } else {
            number = number * 10 + (c - u'0');
        }
    }
    return number;
}

QString dateText(qint64 n) {
    return QString::asprintf("%04lld-%02lld-%02lld %02lld:%02lld:%02lld", n / 10000000000,
                             n / 100000000 % 100, n / 1000000 % 100, n / 10000 % 100, n / 100 % 100,
                             n % 100);
}

template <typename T> int compareValues(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Ranks texts in Finnish order, texts that compare equal sharing a rank; a null text ranks
// below all. Each distinct text takes part in the sort once, however many messages carry it.
QList<int> finnishRanks(const QStringList& texts) {
    QHash<QString, int> ids;
    QStringList distinct;
    QList<int> idOf(texts.size(), -1);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts[i].isNull())
            continue;
        auto it = ids.constFind(texts[i]);
        if (it == ids.constEnd()) {
            it = ids.insert(texts[i], int(distinct.size()));
            distinct.append(texts[i]);
        }
        idOf[i] = *it;
    }
    QList<int> byOrder(distinct.size());
    std::iota(byOrder.begin(), byOrder.end(), 0);
    std::sort(byOrder.begin(), byOrder.end(),
              [&](int a, int b) { return store::compareFinnish(distinct[a], distinct[b]) < 0; });
    QList<int> rankOf(distinct.size());
    int rank = 0;
    for (qsizetype k = 0; k < byOrder.size(); ++k) {
        if (k > 0 && store::compareFinnish(distinct[byOrder[k - 1]], distinct[byOrder[k]]) != 0)
            ++rank;
        rankOf[byOrder[k]] = rank;
    }
    QList<int> ranks(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        ranks[i] = idOf[i] < 0 ? -1 : rankOf[idOf[i]];
    return ranks;
}

// The column the order names first, in the query below; 0 when it is not a text column.
int textColumn(int item) {
    switch (item) {
    case SortOrder::Subj:
        return 1;
    case SortOrder::From:
        return 2;
    case SortOrder::To:
        return 3;
    default:
        return 0;
    }
}

} // namespace

InboxOrder::Result InboxOrder::read(store::Database& db, const SortOrder& order,
                                    std::optional<int> area) {
    store::Statement s = db.prepare(uR"(SELECT %1 FROM "Messages" WHERE "Folder" = %2)"_s.arg(
        QStringView(kListColumns), QString::number(store::folder::Incoming)));
    // An item outside the five sorts by subject, as SortOrder::orderBy() does.
    const int item = order.item >= SortOrder::Subj && order.item <= SortOrder::Nbr
                         ? order.item
                         : int(SortOrder::Subj);
    const int textAt = textColumn(item);
    const bool byDate = textAt != 0 || item == SortOrder::Date;

    QList<Entry> entries;
    QStringList texts;
    QHash<int, QString> unusualDates; // by slot
    QHash<qint64, MessageRow> rows;   // the asked area's, by key
    while (s.next()) {
        Entry e;
        e.index = s.columnInt64(0);
        e.area = s.columnInt(8);
        e.nbr = s.columnInt(5);
        e.slot = int(entries.size());
        if (textAt != 0)
            texts.append(s.isNull(textAt) ? QString() : s.columnText(textAt));
        if (byDate) {
            if (s.isNull(4)) {
                e.date = kDateNull;
            } else {
                const QString date = s.columnText(4);
                e.date = dateNumber(date);
                if (e.date == kDateUnusual)
                    unusualDates.insert(e.slot, date);
            }
        }
        if (area && e.area == *area)
            rows.insert(e.index, readListRow(s));
        entries.append(e);
    }
    if (textAt != 0) {
        const QList<int> ranks = finnishRanks(texts);
        for (Entry& e : entries)
            e.textRank = ranks[e.slot];
    }

    const auto compareDates = [&](const Entry& a, const Entry& b) {
        if (a.date == kDateNull || b.date == kDateNull)
            return compareValues(a.date != kDateNull, b.date != kDateNull);
        if (a.date == kDateUnusual || b.date == kDateUnusual) {
            const auto text = [&](const Entry& e) {
                return e.date == kDateUnusual ? unusualDates.value(e.slot) : dateText(e.date);
            };
            return compareValues(text(a), text(b));
        }
        return compareValues(a.date, b.date);
    };
    const int direction = order.ascending ? 1 : -1;
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.area != b.area)
            return a.area < b.area;
        int c = 0;
        if (textAt != 0)
            c = compareValues(a.textRank, b.textRank);
        if (c == 0 && byDate)
            c = compareDates(a, b);
        if (c == 0 && item == SortOrder::Nbr)
            c = compareValues(a.nbr, b.nbr);
        if (c != 0)
            return c * direction < 0;
        return a.index < b.index;
    });

    Result result;
    result.keys.reserve(entries.size());
    result.areaRows.reserve(rows.size());
    for (const Entry& e : std::as_const(entries)) {
        result.keys.append(e.index);
        if (area && e.area == *area)
            result.areaRows.append(rows.take(e.index));
    }
    return result;
}

} // namespace rilo::session
