#include "ExtendedHeaderLines.h"

#include "Cp437Text.h"

namespace rilo::importer {
namespace {

constexpr qsizetype kValueWidth = 60;

// A decoded text seen the way the line taking below sees a Cp437Text.
class DecodedText {
public:
    explicit DecodedText(QString& text)
        : text_(text) {}
    qsizetype size() const { return text_.size(); }
    qsizetype indexOf(QStringView tag, qsizetype from) const { return text_.indexOf(tag, from); }
    bool isLineEnd(qsizetype at) const { return text_[at] == u'\r' || text_[at] == u'\n'; }
    qsizetype lineEndLength(qsizetype at) const {
        return text_[at] == u'\r' && at + 1 < text_.size() && text_[at + 1] == u'\n' ? 2 : 1;
    }
    QString decoded(qsizetype from, qsizetype length) const { return text_.mid(from, length); }
    void removeLine(qsizetype leadIn, qsizetype end) { text_.remove(leadIn, end - leadIn); }

private:
    QString& text_;
};

template <typename Text> std::optional<QString> takeLine(Text& text, QStringView tag) {
    if (tag.isEmpty())
        return std::nullopt;
    const qsizetype at = text.indexOf(tag, 1);
    if (at < 0)
        return std::nullopt;
    const qsizetype valueStart = at + tag.size();
    qsizetype lineEnd = valueStart;
    while (lineEnd < text.size() && !text.isLineEnd(lineEnd))
        ++lineEnd;
    QString value = text.decoded(valueStart, std::min(kValueWidth, lineEnd - valueStart)).trimmed();
    qsizetype removeEnd = lineEnd;
    if (removeEnd < text.size())
        removeEnd += text.lineEndLength(removeEnd);
    text.removeLine(at - 1, removeEnd);
    return value;
}

} // namespace

std::optional<QString> takeExtendedHeaderLine(QString& text, QStringView tag) {
    DecodedText decoded(text);
    return takeLine(decoded, tag);
}

std::optional<QString> takeExtendedHeaderLine(Cp437Text& text, QStringView tag) {
    return takeLine(text, tag);
}

} // namespace rilo::importer
