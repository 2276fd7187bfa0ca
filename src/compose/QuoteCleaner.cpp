#include "compose/QuoteCleaner.h"

#include <QList>
#include <QRegularExpression>
#include <QStringView>

namespace rilo::compose {
namespace {

const QString kLineBreak = QStringLiteral("\r\n");

bool isBlank(QStringView line) {
    return line.trimmed().isEmpty();
}

bool isKludge(QStringView line) {
    return line.startsWith(u'\x01');
}

// A tear line starts in the first column: "---" alone, or followed by a blank and the name of
// the program that wrote the message. Longer runs of dashes are rules drawn by the writer.
bool isTearLine(QStringView line) {
    if (!line.startsWith(u"---"))
        return false;
    const QStringView rest = line.mid(3);
    return rest.trimmed().isEmpty() || rest.startsWith(u' ');
}

bool isOriginLine(QStringView line) {
    return line.trimmed().startsWith(u"* Origin:");
}

// " ■ Synchronet ■ Name of the BBS": the separator comes as the block character, as a thorn when
// the text went through Latin-1, or as the replacement character.
bool isSignatureLine(QStringView line) {
    static const QRegularExpression signature(
        QStringLiteral("^\\s*[\\x{25A0}\\x{FE}\\x{FFFD}] Synchronet [\\x{25A0}\\x{FE}\\x{FFFD}]"));
    return signature.match(line.toString()).hasMatch();
}

bool isSeenBy(QStringView line) {
    return line.startsWith(u"SEEN-BY:");
}

// PCBoard's extended header lines (a lead-in character, "@", a tag of seven capitals or blanks
// and ":") and the kludges of QWK networks, such as "@MSGID:" or "@TZ:".
bool isHeaderLine(QStringView line) {
    static const QRegularExpression extended(QStringLiteral("^.?@[A-Z][A-Z ]{6}:"));
    static const QRegularExpression kludge(QStringLiteral(
        "^@(MSGID|REPLY|REPLYTO|REPLYADDR|VIA|TZ|TZUTC|PID|TID|CHRS|CHARSET|INTL|FMPT|TOPT|"
        "FLAGS):"));
    return extended.match(line.toString()).hasMatch() || kludge.match(line.toString()).hasMatch();
}

bool isTrailer(QStringView line) {
    return isTearLine(line) || isOriginLine(line) || isSignatureLine(line) || isSeenBy(line) ||
           isKludge(line);
}

} // namespace

QString QuoteCleaner::clean(const QString& body) {
    const bool finalBreak = body.endsWith(kLineBreak);
    QList<QStringView> lines = QStringView(body).split(kLineBreak);
    if (finalBreak)
        lines.removeLast();

    qsizetype first = 0;
    while (first < lines.size() && (isHeaderLine(lines.at(first)) || isKludge(lines.at(first))))
        ++first;

    qsizetype end = lines.size();
    qsizetype kept = end;
    while (end > first) {
        const QStringView line = lines.at(end - 1);
        if (isBlank(line)) {
            --end;
        } else if (isTrailer(line)) {
            --end;
            kept = end;
        } else {
            break;
        }
    }
    // Blank lines before a removed trailer go with it; without one, the text ends as it did.
    if (kept == lines.size())
        end = kept;

    if (first == 0 && end == lines.size()) {
        bool kludges = false;
        for (const QStringView line : std::as_const(lines))
            kludges = kludges || isKludge(line);
        if (!kludges)
            return body;
    }
    QString cleaned;
    cleaned.reserve(body.size());
    for (qsizetype i = first; i < end; ++i) {
        if (isKludge(lines.at(i)))
            continue;
        cleaned += lines.at(i);
        cleaned += kLineBreak;
    }
    // A text that did not end with a line break keeps it so when nothing was taken off its end.
    if (!finalBreak && end == lines.size() && cleaned.endsWith(kLineBreak))
        cleaned.chop(kLineBreak.size());
    return cleaned;
}

} // namespace rilo::compose
