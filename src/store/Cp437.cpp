#include "Cp437.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace rilo::store::cp437 {
namespace {

// Unicode characters of the bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Reverse table for the characters of the high half, built once: 64 Ki entries of one byte, zero
// meaning "not in the code page" (no high-half byte maps from U+0000).
struct ReverseTable {
    std::array<unsigned char, 65536> bytes{};
    ReverseTable() {
        for (int i = 0; i < 128; ++i)
            bytes[kHighHalf[static_cast<std::size_t>(i)]] = static_cast<unsigned char>(0x80 + i);
    }
};

// UTF-8 form of every byte: its length and up to three bytes.
struct Utf8Table {
    std::array<std::array<char, 4>, 256> bytes{};
    Utf8Table() {
        for (int b = 0; b < 256; ++b) {
            const char16_t ch = b < 0x80 ? char16_t(b) : kHighHalf[std::size_t(b - 0x80)];
            std::array<char, 4>& out = bytes[std::size_t(b)];
            if (ch < 0x80) {
                out = {1, char(ch), 0, 0};
            } else if (ch < 0x800) {
                out = {2, char(0xC0 | (ch >> 6)), char(0x80 | (ch & 0x3F)), 0};
            } else {
                out = {3, char(0xE0 | (ch >> 12)), char(0x80 | ((ch >> 6) & 0x3F)),
                       char(0x80 | (ch & 0x3F))};
            }
        }
    }
};

const Utf8Table& utf8Table() {
    static const Utf8Table table;
    return table;
}

const ReverseTable& reverseTable() {
    static const ReverseTable table;
    return table;
}

} // namespace

char16_t toUnicode(unsigned char byte) {
    return byte < 0x80 ? char16_t(byte) : kHighHalf[byte - 0x80u];
}

QString decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(toUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray decodeToUtf8(QByteArrayView bytes, std::optional<char> lineEnd) {
    const Utf8Table& table = utf8Table();
    // At most three bytes for each byte; the text shrinks back to its size at the end.
    QByteArray text(bytes.size() * 3, Qt::Uninitialized);
    char* out = text.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = in + bytes.size();
    const int breakByte = lineEnd ? static_cast<unsigned char>(*lineEnd) : -1;
    // Eight ASCII bytes at a time are copied as they are; mail text is mostly ASCII.
    const bool wordsOfAscii = breakByte < 0x00 || breakByte >= 0x80;
    while (in != end) {
        if (wordsOfAscii && end - in >= 8) {
            std::uint64_t word;
            std::memcpy(&word, in, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                std::memcpy(out, in, sizeof word);
                in += sizeof word;
                out += sizeof word;
                continue;
            }
        }
        const unsigned char byte = *in++;
        if (byte == breakByte) {
            *out++ = '\r';
            *out++ = '\n';
        } else if (byte < 0x80) {
            *out++ = char(byte);
        } else {
            const std::array<char, 4>& utf8 = table.bytes[byte];
            out[0] = utf8[1];
            out[1] = utf8[2];
            out[2] = utf8[3];
            out += utf8[0];
        }
    }
    text.truncate(out - text.constData());
    return text;
}

QByteArray encode(QStringView text) {
    const ReverseTable& table = reverseTable();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        unsigned char byte = '?';
        if (ch < 0x80)
            byte = static_cast<unsigned char>(ch);
        else if (table.bytes[ch] != 0)
            byte = table.bytes[ch];
        out[i] = static_cast<char>(byte);
    }
    return bytes;
}

} // namespace rilo::store::cp437
