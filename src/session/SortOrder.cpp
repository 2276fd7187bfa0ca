#include "SortOrder.h"

namespace rilo::session {
namespace {

struct ItemColumn {
    const char16_t* word; // the stored word and the column name
    bool text;            // compared with the Finnish collation
};

constexpr ItemColumn kItems[] = {
    {u"Subj", true}, {u"From", true}, {u"To", true}, {u"Date", false}, {u"Nbr", false}};

int validItem(int item) {
    return item >= SortOrder::Subj && item <= SortOrder::Nbr ? item : SortOrder::Subj;
}

QString word(int item) {
    return QString::fromUtf16(kItems[item].word);
}

} // namespace

SortOrder SortOrder::fromSetting(const QString& stored) {
    SortOrder order;
    order.item = Subj;
    for (int i = Subj; i <= Nbr; ++i) {
        if (stored.startsWith(word(i)))
            order.item = i;
    }
    order.ascending = stored.contains(QLatin1String("ASC"));
    return order;
}

QString SortOrder::toSetting() const {
    const int i = validItem(item);
    const QString direction = ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    QString stored = word(i) + u' ' + direction;
    // Subject, sender and recipient orders fall back on the date.
    if (i <= To)
        stored += QStringLiteral(", Date ") + direction;
    return stored;
}

QString SortOrder::orderBy() const {
    const int i = validItem(item);
    const QString direction = ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QString terms = u'"' + word(i) + u'"';
    if (kItems[i].text)
        terms += QStringLiteral(" COLLATE FINNISH");
    terms += direction;
    if (i <= To)
        terms += QStringLiteral(", \"Date\"") + direction;
    return terms;
}

} // namespace rilo::session
