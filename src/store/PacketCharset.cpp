#include "PacketCharset.h"

#include "Cp437.h"
#include "SessionCodes.h"

namespace rilo::store::packetcharset {
namespace {

struct Sf7Letter {
    char byte;
    char16_t letter;
};

constexpr Sf7Letter kSf7Letters[] = {{'[', u'Ä'}, {'\\', u'Ö'}, {']', u'Å'},
                                     {'{', u'ä'}, {'|', u'ö'},  {'}', u'å'}};

QString decodeSf7(QByteArrayView bytes) {
    QString text = cp437::decode(bytes);
    for (QChar& ch : text) {
        for (const Sf7Letter& letter : kSf7Letters) {
            if (ch == QLatin1Char(letter.byte)) {
                ch = QChar(letter.letter);
                break;
            }
        }
    }
    return text;
}

QByteArray encodeSf7(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        char byte = ch.unicode() < 0x80 ? char(ch.unicode()) : '?';
        for (const Sf7Letter& letter : kSf7Letters) {
            // The brackets themselves have no place of their own in the set.
            if (ch == QLatin1Char(letter.byte))
                byte = '?';
            else if (ch == QChar(letter.letter))
                byte = letter.byte;
        }
        bytes.append(byte);
    }
    return bytes;
}

QByteArray encodeLatin1(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text)
        bytes.append(ch.unicode() <= 0xFF ? char(ch.unicode()) : '?');
    return bytes;
}

} // namespace

QString decode(QByteArrayView bytes, int charset) {
    switch (charset) {
    case charset::Latin1:
        return QString::fromLatin1(bytes);
    case charset::Sf7:
        return decodeSf7(bytes);
    default:
        return cp437::decode(bytes);
    }
}

QByteArray encode(QStringView text, int charset) {
    switch (charset) {
    case charset::Latin1:
        return encodeLatin1(text);
    case charset::Sf7:
        return encodeSf7(text);
    default:
        return cp437::encode(text);
    }
}

} // namespace rilo::store::packetcharset
