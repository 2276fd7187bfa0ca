#include "UuEncoder.h"

namespace rilo::compose {
namespace {

// 45 bytes make a line of 61 characters (60 in Base64), so a line with its end takes about
// the 62 bytes the part size is counted in.
constexpr int kBytesPerLine = 45;
const char kXxAlphabet[] = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// UU writes the value 0 as "`" rather than a blank, so that no line ends in blanks that mail
// systems might strip.
char uuChar(int value) {
    return value == 0 ? '`' : static_cast<char>(value + 32);
}

char xxChar(int value) {
    return kXxAlphabet[value];
}

QString encodeLine(const QByteArray& data, qsizetype from, int count, char (*symbol)(int)) {
    QString line;
    line.reserve(2 + (count + 2) / 3 * 4);
    line.append(QLatin1Char(symbol(count)));
    for (int i = 0; i < count; i += 3) {
        const auto byte = [&](int k) {
            return i + k < count ? static_cast<unsigned char>(data[from + i + k]) : 0;
        };
        const int b0 = byte(0), b1 = byte(1), b2 = byte(2);
        line.append(QLatin1Char(symbol(b0 >> 2)));
        line.append(QLatin1Char(symbol(((b0 & 0x03) << 4) | (b1 >> 4))));
        line.append(QLatin1Char(symbol(((b1 & 0x0F) << 2) | (b2 >> 6))));
        line.append(QLatin1Char(symbol(b2 & 0x3F)));
    }
    return line;
}

} // namespace

QStringList UuEncoder::encode(const QByteArray& data, const QString& name,
                              AttachmentFormat format) {
    QStringList lines;
    if (format == AttachmentFormat::Base64) {
        lines.append(QStringLiteral("begin-base64 644 ") + name);
        for (qsizetype at = 0; at < data.size(); at += kBytesPerLine)
            lines.append(QString::fromLatin1(data.mid(at, kBytesPerLine).toBase64()));
        lines.append(QStringLiteral("===="));
        return lines;
    }
    char (*symbol)(int) = format == AttachmentFormat::Xx ? xxChar : uuChar;
    lines.append(QStringLiteral("begin 644 ") + name);
    for (qsizetype at = 0; at < data.size(); at += kBytesPerLine) {
        const int count = static_cast<int>(std::min<qsizetype>(kBytesPerLine, data.size() - at));
        lines.append(encodeLine(data, at, count, symbol));
    }
    lines.append(QString(QLatin1Char(symbol(0))));
    lines.append(QStringLiteral("end"));
    return lines;
}

QList<QStringList> UuEncoder::split(const QStringList& lines, int maxLines, const QString& name) {
    if (maxLines <= 0 || lines.size() <= maxLines)
        return {lines};
    const qsizetype count = (lines.size() + maxLines - 1) / maxLines;
    QList<QStringList> parts;
    for (qsizetype n = 0; n < count; ++n) {
        QStringList part;
        part.append(QStringLiteral("section %1 of %2 of file %3").arg(n + 1).arg(count).arg(name));
        part.append(lines.mid(n * maxLines, maxLines));
        parts.append(part);
    }
    return parts;
}

} // namespace rilo::compose
