#include "ExtendedHeaderLines.h"

namespace rilo::importer {
namespace {

constexpr qsizetype kValueWidth = 60;

bool isLineEnd(QChar ch) {
    return ch == u'\r' || ch == u'\n';
}

} // namespace

std::optional<QString> takeExtendedHeaderLine(QString& text, QStringView tag) {
    if (tag.isEmpty())
        return std::nullopt;
    const qsizetype at = text.indexOf(tag, 1);
    if (at < 0)
        return std::nullopt;
    const qsizetype valueStart = at + tag.size();
    qsizetype lineEnd = valueStart;
    while (lineEnd < text.size() && !isLineEnd(text[lineEnd]))
        ++lineEnd;
    QString value = QStringView(text)
                        .mid(valueStart, std::min(kValueWidth, lineEnd - valueStart))
                        .trimmed()
                        .toString();
    qsizetype removeEnd = lineEnd;
    if (removeEnd < text.size()) {
        const bool crLf =
            text[removeEnd] == u'\r' && removeEnd + 1 < text.size() && text[removeEnd + 1] == u'\n';
        removeEnd += crLf ? 2 : 1;
    }
    text.remove(at - 1, removeEnd - (at - 1));
    return value;
}

} // namespace rilo::importer
