#pragma once

#include <QStringView>

namespace rilo::store {

// Finnish text comparison, shared by the database connections and the in-memory sorts so that
// both order alike. Case is ignored for every letter; å, ä and ö sort after z (æ with ä, ø with
// ö); an accented letter sorts with its base letter and after it.
int compareFinnish(QStringView a, QStringView b);

// Case-insensitive pattern match where "*" stands for any run of characters and "?" for exactly
// one; every other character matches itself, letter case ignored. The whole text must match.
bool matchesPattern(QStringView pattern, QStringView text);

// The case-folded form of a character, as the comparisons above fold it. Characters outside the
// Basic Multilingual Plane are compared as they are.
char32_t foldCase(char32_t c);
// The table behind foldCase for the Basic Multilingual Plane (65536 entries), for loops that fold
// much text.
const char16_t* caseFoldTable();

} // namespace rilo::store
