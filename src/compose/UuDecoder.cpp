#include "UuDecoder.h"

#include <QList>
#include <QRegularExpression>

#include <array>
#include <optional>

namespace rilo::compose {
namespace {

enum class Coding { Unknown, Uu, Xx, Base64 };

const char kXxAlphabet[] = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

int uuValue(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u <= 0x60 ? (u - 0x20) & 0x3F : -1;
}

int xxValue(char c) {
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(kXxAlphabet[i])] = i;
        return t;
    }();
    return table[static_cast<unsigned char>(c)];
}

// The bytes of one data line, or nullopt when the line is not one of this coding. Encoders
// may add one check character after the data.
std::optional<QByteArray> decodeLine(QByteArrayView line, int (*value)(char)) {
    if (line.isEmpty())
        return std::nullopt;
    const int count = value(line[0]);
    if (count < 0)
        return std::nullopt;
    const qsizetype symbols = (count + 2) / 3 * 4;
    if (line.size() - 1 < symbols || line.size() - 1 > symbols + 1)
        return std::nullopt;
    std::array<int, 4> v{};
    QByteArray bytes;
    bytes.reserve(symbols / 4 * 3);
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (value(line[i]) < 0)
            return std::nullopt;
    }
    for (qsizetype i = 0; i < symbols; i += 4) {
        for (int k = 0; k < 4; ++k)
            v[k] = value(line[1 + i + k]);
        bytes.append(static_cast<char>((v[0] << 2) | (v[1] >> 4)));
        bytes.append(static_cast<char>(((v[1] & 0x0F) << 4) | (v[2] >> 2)));
        bytes.append(static_cast<char>(((v[2] & 0x03) << 6) | v[3]));
    }
    bytes.truncate(count);
    return bytes;
}

bool isBase64Line(QByteArrayView line) {
    if (line.isEmpty() || line.size() % 4 != 0)
        return false;
    for (char c : line) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
        if (!ok)
            return false;
    }
    return true;
}

QByteArrayView withoutLineEnd(QByteArrayView line) {
    while (!line.isEmpty() && (line.back() == '\r' || line.back() == '\n'))
        line.chop(1);
    return line;
}

} // namespace

QList<DecodedAttachment> UuDecoder::decode(QByteArrayView text) {
    static const QRegularExpression beginLine(
        QStringLiteral("^begin(-base64)? +[0-7]{3,4} +(.*)$"));
    QList<DecodedAttachment> found;
    std::optional<DecodedAttachment> current;
    Coding coding = Coding::Unknown;
    // A line of zero bytes ends the data; only "end" may follow it.
    bool dataEnded = false;

    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype next = text.indexOf('\n', at);
        next = next < 0 ? text.size() : next + 1;
        const QByteArrayView line = withoutLineEnd(text.sliced(at, next - at));
        at = next;

        if (!current) {
            if (!line.startsWith("begin"))
                continue;
            const auto match = beginLine.match(QString::fromLatin1(line));
            if (!match.hasMatch())
                continue;
            current = DecodedAttachment{match.captured(2), {}, false};
            coding = match.capturedLength(1) > 0 ? Coding::Base64 : Coding::Unknown;
            dataEnded = false;
            continue;
        }

        const QByteArrayView trimmed = line.trimmed();
        if (coding == Coding::Base64) {
            if (trimmed == "====") {
                current->data = QByteArray::fromBase64(current->data);
                current->complete = true;
                found.append(*current);
                current.reset();
            } else if (isBase64Line(trimmed)) {
                current->data.append(trimmed);
            }
            continue;
        }

        if (trimmed == "end") {
            current->complete = true;
            found.append(*current);
            current.reset();
            continue;
        }
        if (dataEnded)
            continue;
        if (coding == Coding::Unknown) {
            if (decodeLine(line, uuValue))
                coding = Coding::Uu;
            else if (decodeLine(line, xxValue))
                coding = Coding::Xx;
            else
                continue;
        }
        const auto bytes = decodeLine(line, coding == Coding::Xx ? xxValue : uuValue);
        if (!bytes)
            continue;
        if (bytes->isEmpty())
            dataEnded = true;
        current->data.append(*bytes);
    }
    if (current) {
        if (coding == Coding::Base64)
            current->data = QByteArray::fromBase64(current->data);
        found.append(*current);
    }
    return found;
}

} // namespace rilo::compose
