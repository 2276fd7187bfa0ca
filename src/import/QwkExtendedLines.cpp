#include "QwkExtendedLines.h"

#include "Cp437Text.h"
#include "ExtendedHeaderLines.h"

namespace rilo::importer {
namespace {

template <typename Text> QwkExtendedLines takeLines(Text& text) {
    QwkExtendedLines lines;
    // Every tag begins with "@"; most messages have none past their first character.
    if (text.indexOf(u"@", 1) < 0)
        return lines;
    takeExtendedHeaderLine(text, extendedtag::MessageId);
    lines.from = takeExtendedHeaderLine(text, extendedtag::From);
    lines.to = takeExtendedHeaderLine(text, extendedtag::To);
    lines.subject = takeExtendedHeaderLine(text, extendedtag::Subject);
    if (lines.subject) {
        if (const auto follow = takeExtendedHeaderLine(text, extendedtag::SubjectFollow))
            *lines.subject += *follow;
    }
    takeExtendedHeaderLine(text, extendedtag::ReceiptRequested);
    lines.returnReceipt = takeExtendedHeaderLine(text, extendedtag::Receipt).has_value();
    return lines;
}

} // namespace

QwkExtendedLines QwkExtendedLines::take(QString& text) {
    return takeLines(text);
}

QwkExtendedLines QwkExtendedLines::take(Cp437Text& text) {
    return takeLines(text);
}

} // namespace rilo::importer
