#pragma once

#include <QStringView>

#include <array>
#include <vector>

namespace rilo::store {

// The SQL function every database connection registers for it: contains(text, needle) is 1 when
// text holds needle as a plain substring, letter case ignored, "*", "?", "%" and "_" included as
// themselves; NULL when either is NULL.
inline constexpr const char* kContainsFunction = "contains";

// Looks for one text inside others as a plain substring, letter case ignored the way the Finnish
// comparisons ignore it ("äiti" finds "ÄITI"), with no wildcards. The needle is prepared once;
// texts are searched in UTF-8, the form the session database keeps them in, so a search over
// every stored body converts nothing.
class CaselessSearch {
public:
    explicit CaselessSearch(QStringView needle);

    // An empty needle is found in every text.
    bool isEmpty() const { return needle_.empty(); }

    // text is UTF-8; a byte that does not belong to a valid character matches nothing.
    bool foundIn(const char* text, qsizetype size) const;
    bool foundIn(QStringView text) const;

private:
    bool matchesAt(const unsigned char* at, const unsigned char* end) const;

    const char16_t* fold_;         // the Finnish comparisons' case-folding table
    std::vector<char32_t> needle_; // case-folded characters
    // The first UTF-8 byte of every character that folds to the needle's first character: the
    // places where a match can begin.
    std::array<bool, 256> starts_{};
    std::vector<unsigned char> startBytes_;
};

} // namespace rilo::store
