#include "CaselessSearch.h"

#include "FinnishText.h"

#include <QByteArray>
#include <QList>

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rilo::store {
namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

bool continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Reads one character at at (before end); sets *length to its byte count. A byte that starts
// no valid sequence reads as kInvalid with length 1.
char32_t decode(const unsigned char* at, const unsigned char* end, int* length) {
    const unsigned char lead = *at;
    *length = 1;
    if (lead < 0x80)
        return lead;
    int count = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        c = lead & 0x07;
    } else {
        return kInvalid;
    }
    if (end - at < count)
        return kInvalid;
    for (int i = 1; i < count; ++i) {
        if (!continuation(at[i]))
            return kInvalid;
        c = (c << 6) | (at[i] & 0x3F);
    }
    *length = count;
    return c;
}

unsigned char leadByte(char32_t c) {
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c < 0x800)
        return static_cast<unsigned char>(0xC0 | (c >> 6));
    if (c < 0x10000)
        return static_cast<unsigned char>(0xE0 | (c >> 12));
    return static_cast<unsigned char>(0xF0 | (c >> 18));
}

} // namespace

CaselessSearch::CaselessSearch(QStringView needle)
    : fold_(caseFoldTable()) {
    const QList<uint> characters = needle.toUcs4();
    needle_.reserve(std::size_t(characters.size()));
    for (const uint c : characters)
        needle_.push_back(foldCase(c));
    if (needle_.empty())
        return;
    const char32_t first = needle_.front();
    const auto addStart = [this](char32_t c) {
        const unsigned char byte = leadByte(c);
        if (!starts_[byte]) {
            starts_[byte] = true;
            startBytes_.push_back(byte);
        }
    };
    if (first >= 0x10000) {
        addStart(first);
        return;
    }
    for (char32_t c = 0; c < 0x10000; ++c) {
        if ((c < 0xD800 || c > 0xDFFF) && foldCase(c) == first)
            addStart(c);
    }
}

bool CaselessSearch::matchesAt(const unsigned char* at, const unsigned char* end) const {
    for (const char32_t wanted : needle_) {
        if (at >= end)
            return false;
        if (*at < 0x80) {
            if (fold_[*at] != wanted)
                return false;
            ++at;
            continue;
        }
        int length = 1;
        const char32_t c = decode(at, end, &length);
        if (c == kInvalid || (c < 0x10000 ? char32_t(fold_[c]) : c) != wanted)
            return false;
        at += length;
    }
    return true;
}

bool CaselessSearch::foundIn(const char* text, qsizetype size) const {
    if (needle_.empty())
        return true;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = at + size;
#if defined(__SSE2__)
    // Sixteen bytes at a time: compare each with every byte that can begin a match (at most
    // four; further slots repeat the first) and check only the places that agree.
    if (startBytes_.size() <= 4) {
        __m128i wanted[4];
        for (std::size_t i = 0; i < 4; ++i) {
            const unsigned char byte = startBytes_[std::min(i, startBytes_.size() - 1)];
            wanted[i] = _mm_set1_epi8(static_cast<char>(byte));
        }
        while (end - at >= 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i hits = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(block, wanted[0]), _mm_cmpeq_epi8(block, wanted[1])),
                _mm_or_si128(_mm_cmpeq_epi8(block, wanted[2]), _mm_cmpeq_epi8(block, wanted[3])));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
            while (mask != 0) {
                if (matchesAt(at + std::countr_zero(mask), end))
                    return true;
                mask &= mask - 1;
            }
            at += 16;
        }
    }
#endif
    for (; at < end; ++at) {
        if (starts_[*at] && matchesAt(at, end))
            return true;
    }
    return false;
}

bool CaselessSearch::foundIn(QStringView text) const {
    const QByteArray utf8 = text.toUtf8();
    return foundIn(utf8.constData(), utf8.size());
}

} // namespace rilo::store
