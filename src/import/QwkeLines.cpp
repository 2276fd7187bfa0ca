#include "QwkeLines.h"

#include "Cp437Text.h"

namespace rilo::importer {
namespace {

struct Field {
    QStringView tag;
    std::optional<QString> QwkeLines::*value;
};

constexpr Field kFields[] = {
    {u"To:", &QwkeLines::to}, {u"From:", &QwkeLines::from}, {u"Subject:", &QwkeLines::subject}};

bool isLineEnd(QChar ch) {
    return ch == u'\r' || ch == u'\n';
}

} // namespace

QwkeLines QwkeLines::take(QString& text) {
    QwkeLines lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isLineEnd(text[end]))
            ++end;
        const QStringView line = QStringView(text).sliced(start, end - start);
        const Field* found = nullptr;
        for (const Field& field : kFields) {
            if (line.startsWith(field.tag))
                found = &field;
        }
        if (!found)
            break;
        lines.*(found->value) = line.sliced(found->tag.size()).trimmed().toString();
        if (end < text.size())
            end += (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1;
        start = end;
    }
    text.remove(0, start);
    return lines;
}

QwkeLines QwkeLines::take(Cp437Text& text) {
    QwkeLines lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.isLineEnd(end))
            ++end;
        const Field* found = nullptr;
        for (const Field& field : kFields) {
            if (end - start >= field.tag.size() && text.startsWith(field.tag, start))
                found = &field;
        }
        if (!found)
            break;
        const qsizetype valueStart = start + found->tag.size();
        lines.*(found->value) = text.decoded(valueStart, end - valueStart).trimmed();
        if (end < text.size())
            end += text.lineEndLength(end);
        start = end;
    }
    text.removeStart(start);
    return lines;
}

} // namespace rilo::importer
