#include "KludgeLines.h"

#include "Cp437Text.h"

#include <cstdlib>

namespace rilo::importer {
namespace {

enum class Kind { MsgId, Reply, Zone, Ignored };

struct Tag {
    QStringView text;
    Kind kind;
};

constexpr Tag kTags[] = {{u"@MSGID:", Kind::MsgId},
                         {u"@REPLY:", Kind::Reply},
                         {u"@TZ:", Kind::Zone},
                         {u"@VIA:", Kind::Ignored},
                         {u"@REPLYTO:", Kind::Ignored}};

void store(KludgeLines& lines, Kind kind, const QString& value) {
    lines.found = true;
    switch (kind) {
    case Kind::MsgId:
        lines.info.msgId = value;
        break;
    case Kind::Reply:
        lines.info.replyId = value;
        break;
    case Kind::Zone:
        lines.info.zone = KludgeLines::zoneOffset(value);
        break;
    case Kind::Ignored:
        break;
    }
}

bool isLineEnd(QChar ch) {
    return ch == u'\r' || ch == u'\n';
}

} // namespace

QString KludgeLines::offsetText(int minutes) {
    const QChar sign = minutes < 0 ? u'-' : u'+';
    const int size = minutes < 0 ? -minutes : minutes;
    return QStringLiteral("%1%2:%3")
        .arg(sign)
        .arg(size / 60, 2, 10, QChar(u'0'))
        .arg(size % 60, 2, 10, QChar(u'0'));
}

QString KludgeLines::zoneOffset(QStringView code) {
    bool ok = false;
    const uint value = code.trimmed().toUInt(&ok, 16);
    if (!ok || value > 0xFFFF)
        return {};
    // Small values, read as a signed 16-bit number, are the offset in minutes itself.
    const int signedValue = value >= 0x8000 ? int(value) - 0x10000 : int(value);
    if (signedValue >= -1000 && signedValue <= 1000)
        return std::abs(signedValue) > 14 * 60 ? QString() : offsetText(signedValue);
    // Otherwise the low twelve bits give the standard offset; a US or other western zone lies
    // west of UTC, any other east of it; summer time moves the clock an hour ahead.
    constexpr uint kSummer = 0x8000, kUs = 0x4000, kWest = 0x2000;
    int minutes = int(value & 0x0FFF);
    const bool west = (value & (kUs | kWest)) != 0;
    if (west)
        minutes = -minutes;
    if (value & kSummer)
        minutes += 60;
    // No zone on earth lies more than 14 hours from UTC.
    if (std::abs(minutes) > 14 * 60)
        return {};
    return offsetText(minutes);
}

KludgeLines KludgeLines::take(QString& text) {
    KludgeLines lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isLineEnd(text[end]))
            ++end;
        const QStringView line = QStringView(text).sliced(start, end - start);
        const Tag* found = nullptr;
        for (const Tag& tag : kTags) {
            if (line.startsWith(tag.text))
                found = &tag;
        }
        if (!found)
            break;
        store(lines, found->kind, line.sliced(found->text.size()).trimmed().toString());
        if (end < text.size())
            end += (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1;
        start = end;
    }
    text.remove(0, start);
    return lines;
}

KludgeLines KludgeLines::take(Cp437Text& text) {
    KludgeLines lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.isLineEnd(end))
            ++end;
        const Tag* found = nullptr;
        for (const Tag& tag : kTags) {
            if (end - start >= tag.text.size() && text.startsWith(tag.text, start))
                found = &tag;
        }
        if (!found)
            break;
        const qsizetype valueStart = start + found->text.size();
        store(lines, found->kind, text.decoded(valueStart, end - valueStart).trimmed());
        if (end < text.size())
            end += text.lineEndLength(end);
        start = end;
    }
    text.removeStart(start);
    return lines;
}

} // namespace rilo::importer
