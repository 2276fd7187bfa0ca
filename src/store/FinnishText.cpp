#include "FinnishText.h"

#include <QChar>
#include <QString>

#include <array>
#include <memory>

namespace rilo::store {
namespace {

// Per UTF-16 code unit: the case-folded unit and a primary sort weight.
struct FoldTables {
    std::array<char16_t, 65536> folded{};
    std::array<quint32, 65536> weight{};

    FoldTables() {
        for (quint32 c = 0; c < 65536; ++c) {
            const bool surrogate = QChar::isSurrogate(char32_t(c));
            const char16_t f = surrogate ? char16_t(c) : char16_t(QChar::toCaseFolded(char32_t(c)));
            folded[c] = f;
            weight[c] = primaryWeight(f);
        }
    }

    static quint32 primaryWeight(char16_t f) {
        // Weights leave room for three letters after z before '{'.
        constexpr quint32 afterZ = quint32(u'z') << 2;
        switch (f) {
        case u'å':
            return afterZ + 1;
        case u'ä':
        case u'æ':
            return afterZ + 2;
        case u'ö':
        case u'ø':
            return afterZ + 3;
        default:
            break;
        }
        if (f >= 0x80 && !QChar::isSurrogate(f)) {
            const QString decomposed = QChar(f).decomposition();
            if (!decomposed.isEmpty() && decomposed[0].unicode() < 0x80 && decomposed[0].isLetter())
                return (quint32(QChar::toCaseFolded(decomposed[0].unicode())) << 2) + 0;
        }
        return quint32(f) << 2;
    }
};

const FoldTables& tables() {
    static const std::unique_ptr<FoldTables> instance = std::make_unique<FoldTables>();
    return *instance;
}

} // namespace

int compareFinnish(QStringView a, QStringView b) {
    const FoldTables& t = tables();
    const qsizetype n = std::min(a.size(), b.size());
    int tieBreak = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = a[i].unicode();
        const char16_t cb = b[i].unicode();
        if (ca == cb)
            continue;
        const quint32 wa = t.weight[ca];
        const quint32 wb = t.weight[cb];
        if (wa != wb)
            return wa < wb ? -1 : 1;
        if (tieBreak == 0 && t.folded[ca] != t.folded[cb])
            tieBreak = t.folded[ca] < t.folded[cb] ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return tieBreak;
}

char32_t foldCase(char32_t c) {
    return c < 0x10000 ? tables().folded[c] : c;
}

const char16_t* caseFoldTable() {
    return tables().folded.data();
}

bool matchesPattern(QStringView pattern, QStringView text) {
    const FoldTables& t = tables();
    qsizetype p = 0;
    qsizetype s = 0;
    qsizetype starP = -1;
    qsizetype starS = 0;
    while (s < text.size()) {
        if (p < pattern.size()) {
            const char16_t pc = pattern[p].unicode();
            if (pc == u'*') {
                starP = p++;
                starS = s;
                continue;
            }
            if (pc == u'?' || t.folded[pc] == t.folded[text[s].unicode()]) {
                ++p;
                ++s;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP + 1;
        s = ++starS;
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace rilo::store
