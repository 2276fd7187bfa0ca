#pragma once

#include "compose/SearchableText.h"

#include <QString>

namespace rilo::compose {

// Find next, replace and replace all over a body text. Searching goes forward only, from behind
// the current selection, and never wraps round to the start.
class TextSearch {
public:
    // Selects the next occurrence of find behind the selection (or the caret). False, with the
    // selection unchanged, when there is none; an empty find text is never found.
    static bool FindNext(SearchableText& body, const QString& find, Qt::CaseSensitivity cs);
    // Replaces the selection, whatever it is. False, with nothing changed, when nothing is
    // selected.
    static bool Replace(SearchableText& body, const QString& replacement);
    // Replaces every occurrence from the start of the text, each one once: the search goes on
    // behind the inserted text. Returns the number of replacements.
    static int ReplaceAll(SearchableText& body, const QString& find, const QString& replacement,
                          Qt::CaseSensitivity cs);
};

} // namespace rilo::compose
