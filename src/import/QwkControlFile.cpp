#include "QwkControlFile.h"

#include "QwkFields.h"
#include "store/QwkCharset.h"

#include <QByteArrayView>

#include <algorithm>
#include <climits>

namespace rilo::importer {
namespace {

// Fixed lines before the conference list; line 11 is the number of conferences minus one.
constexpr qsizetype kFixedLines = 11;

// Lines end in CR LF, or LF alone; a final line end does not open another line. A DOS end-of-file
// mark (Ctrl-Z) at the very end is not part of the text.
QList<QByteArrayView> splitLines(QByteArrayView bytes) {
    while (!bytes.isEmpty() && bytes.back() == '\x1a')
        bytes.chop(1);
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = next;
    }
    return lines;
}

// The comma-separated item at index (0 or 1) of a line; absent when the line has too few items.
std::optional<QByteArrayView> item(QByteArrayView line, int index) {
    const qsizetype comma = line.indexOf(',');
    if (index == 0)
        return comma < 0 ? line : line.first(comma);
    if (comma < 0)
        return std::nullopt;
    const QByteArrayView rest = line.sliced(comma + 1);
    const qsizetype next = rest.indexOf(',');
    return next < 0 ? rest : rest.first(next);
}

// True when the line holds a number: leading spaces, an optional sign, a digit.
bool startsWithNumber(QByteArrayView line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
        ++i;
    return i < line.size() && line[i] >= '0' && line[i] <= '9';
}

QString shortControlFile(const QString& detail) {
    return QStringLiteral("Viestipaketin tiedosto CONTROL.DAT on vajaa: %1").arg(detail);
}

} // namespace

std::optional<QwkControlFile> QwkControlFile::parse(const QByteArray& bytes, QString* error,
                                                    int charset) {
    auto text = [charset](QByteArrayView line) { return store::qwkcharset::decode(line, charset); };
    const QList<QByteArrayView> lines = splitLines(bytes);
    if (lines.size() < kFixedLines) {
        *error = shortControlFile(QStringLiteral("siitä puuttuu rivejä."));
        return std::nullopt;
    }

    QwkControlFile control;
    control.bbsName = text(lines[0]);
    control.bbsNameBytes = lines[0].toByteArray();
    control.sysop = text(lines[3]);

    control.pcboard = *item(lines[4], 0) == "PCBOARD";
    if (const auto id = item(lines[4], 1))
        control.bbsId = text(*id);

    control.created = qwkDateTime(*item(lines[5], 0), item(lines[5], 1).value_or(QByteArrayView()));

    control.user = text(lines[6]);
    control.total = qwkNumber(lines[9]);

    // Line 11 counts the conferences minus one; 64-bit so that the largest int cannot overflow.
    const qint64 announced = qint64(qwkNumber(lines[10])) + 1;
    control.negativeConferenceCount = announced < 0;
    qsizetype at = kFixedLines;
    for (qint64 i = 0; i < announced; ++i) {
        if (at >= lines.size()) {
            control.missingConferences = int(std::min<qint64>(announced - i, INT_MAX));
            break;
        }
        // Some packet writers list the names alone, without number lines; such a conference
        // takes its place in the list as its number.
        if (!startsWithNumber(lines[at])) {
            control.conferences.append(QwkConference{int(i), text(lines[at])});
            ++at;
            continue;
        }
        if (at + 1 >= lines.size()) {
            *error = shortControlFile(
                QStringLiteral("alueen %1 nimi puuttuu.").arg(qwkNumber(lines[at])));
            return std::nullopt;
        }
        control.conferences.append(QwkConference{qwkNumber(lines[at]), text(lines[at + 1])});
        at += 2;
    }
    for (qsizetype i = at; i < lines.size() && control.textFiles.size() < 3; ++i)
        control.textFiles.append(text(lines[i]).trimmed());
    return control;
}

} // namespace rilo::importer
