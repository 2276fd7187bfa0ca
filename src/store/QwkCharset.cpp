#include "QwkCharset.h"

#include "Cp437.h"
#include "SessionCodes.h"
#include "Windows1252.h"

#include <QList>

namespace rilo::store::qwkcharset {
namespace {

// QWK ends a text's lines with this byte, which is "ã" in Latin-1 and "π" in code page 437.
constexpr char16_t kLatin1LineEnd = 0xE3;
constexpr char kLineEndByte = char(0xE3);

bool holds(char32_t ch, int charset) {
    if (normalized(charset) == charset::Utf8)
        return true;
    if (ch > 0xFFFF)
        return false;
    const QString text{QChar(char16_t(ch))};
    if (normalized(charset) == charset::Latin1)
        return ch != kLatin1LineEnd && windows1252::encode(text) != "?";
    const QByteArray byte = cp437::encode(text);
    return byte != QByteArrayView(&kLineEndByte, 1) && cp437::decode(byte) == text;
}

} // namespace

int normalized(int charset) {
    return charset == charset::Latin1 || charset == charset::Utf8 ? charset : charset::Ibm;
}

QString decode(QByteArrayView bytes, int charset) {
    switch (normalized(charset)) {
    case charset::Latin1:
        return windows1252::decode(bytes);
    case charset::Utf8:
        return QString::fromUtf8(bytes);
    default:
        return cp437::decode(bytes);
    }
}

QByteArray encode(QStringView text, int charset) {
    switch (normalized(charset)) {
    case charset::Latin1: {
        QByteArray bytes = windows1252::encode(text.toString());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QChar(kLatin1LineEnd))
                bytes[i] = '?';
        }
        return bytes;
    }
    case charset::Utf8:
        return text.toUtf8();
    default: {
        QByteArray bytes = cp437::encode(text);
        bytes.replace(kLineEndByte, '?');
        return bytes;
    }
    }
}

QString missing(QStringView text, int charset) {
    QList<char32_t> found;
    for (const char32_t ch : text.toUcs4()) {
        if (ch >= 0x80 && !found.contains(ch) && !holds(ch, charset))
            found.append(ch);
    }
    return QString::fromUcs4(found.constData(), found.size());
}

} // namespace rilo::store::qwkcharset
