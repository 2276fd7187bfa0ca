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

// A line's value is the long form of the header's field when the field begins it.
bool isLongForm(const QwkeLines& found, const QwkeLines& headerFields) {
    for (const Field& field : kFields) {
        const std::optional<QString>& value = found.*(field.value);
        if (!value)
            continue;
        const std::optional<QString>& shortForm = headerFields.*(field.value);
        if (!shortForm || shortForm->isEmpty() ||
            !value->startsWith(*shortForm, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// Keeps what was found when the packet's mark or the header fields allow it; otherwise the
// text keeps its lines (length 0 is removed).
QwkeLines settle(QwkeLines found, const QwkeLines* headerFields, qsizetype& length) {
    if (headerFields && length > 0 && !isLongForm(found, *headerFields)) {
        length = 0;
        return {};
    }
    return found;
}

} // namespace

QwkeLines QwkeLines::take(QString& text, const QwkeLines* headerFields) {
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
    lines = settle(std::move(lines), headerFields, start);
    text.remove(0, start);
    return lines;
}

QwkeLines QwkeLines::take(Cp437Text& text, const QwkeLines* headerFields) {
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
    lines = settle(std::move(lines), headerFields, start);
    text.removeStart(start);
    return lines;
}

} // namespace rilo::importer
