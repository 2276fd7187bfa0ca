#include "KludgeLines.h"

#include "Cp437Text.h"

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
    const int minutes = int(value & 0x0FFF);
    // No zone on earth lies more than 14 hours from UTC.
    if (minutes > 14 * 60)
        return {};
    return offsetText((value & 0x1000) ? -minutes : minutes);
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
