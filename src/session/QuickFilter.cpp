#include "QuickFilter.h"

#include "store/FinnishText.h"

namespace rilo::session {

namespace {

QString folded(const QString& text) {
    const char16_t* table = store::caseFoldTable();
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = QChar(table[text.at(i).unicode()]);
    return result;
}

} // namespace

QuickFilter::QuickFilter(const QString& text)
    : needle_(folded(text.trimmed())) {}

bool QuickFilter::contains(const QString& haystack) const {
    return folded(haystack).contains(needle_);
}

bool QuickFilter::matches(const MessageRow& row) const {
    return needle_.isEmpty() || contains(row.from) || contains(row.to) || contains(row.subj);
}

} // namespace rilo::session
