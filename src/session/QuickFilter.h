#pragma once

#include "MessageRow.h"

#include <QString>

namespace rilo::session {

// The list's quick filter: a row stays when its sender, recipient or subject holds the typed
// text, letter case ignored as the store's comparisons ignore it. An empty text keeps every row.
class QuickFilter {
public:
    explicit QuickFilter(const QString& text = QString());

    bool isEmpty() const { return needle_.isEmpty(); }
    bool matches(const MessageRow& row) const;

private:
    bool contains(const QString& haystack) const;

    QString needle_;
};

} // namespace rilo::session
