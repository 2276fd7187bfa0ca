#include "compose/SpellScope.h"

namespace rilo::compose {
namespace {

// Quote prefixes are "> " or the author's initials before ">", also after leading blanks
// that other readers leave: "> ", "MO> ", " (> ".
constexpr qsizetype kLongestInitials = 5;

bool isQuoted(QStringView line) {
    qsizetype at = 0;
    while (at < line.size() && line.at(at) == u' ')
        ++at;
    for (qsizetype n = 0; n <= kLongestInitials && at + n < line.size(); ++n) {
        const QChar c = line.at(at + n);
        if (c == u'>')
            return true;
        if (c.isSpace())
            return false;
    }
    return false;
}

bool isAttachmentStart(QStringView line) {
    static const QRegularExpression begin(
        QStringLiteral("^(begin [0-7]{3,4} |begin-base64 [0-7]{3,4} |section \\d+ of \\d+ of "
                       "file )"));
    return begin.match(line.toString()).hasMatch();
}

bool isAttachmentEnd(QStringView line) {
    const QStringView trimmed = line.trimmed();
    return trimmed == u"end" || trimmed == u"====";
}

} // namespace

SpellScope::SpellScope(const QString& quoteHeader) {
    static const QRegularExpression code(QStringLiteral("@[A-Z]+@"));
    for (const QString& templateLine : quoteHeader.split(QStringLiteral("@CR@"))) {
        // A line made only of codes and blanks would match any line of the text.
        QString literal = templateLine;
        literal.remove(code);
        if (literal.trimmed().isEmpty())
            continue;
        QString pattern;
        qsizetype at = 0;
        for (const QRegularExpressionMatch& match : code.globalMatch(templateLine)) {
            pattern += QRegularExpression::escape(templateLine.mid(at, match.capturedStart() - at));
            pattern += QStringLiteral(".*");
            at = match.capturedEnd();
        }
        pattern += QRegularExpression::escape(templateLine.mid(at));
        headerLines_.append(QRegularExpression(QRegularExpression::anchoredPattern(pattern)));
    }
}

bool SpellScope::isQuoteHeader(QStringView line) const {
    if (line.startsWith(u"Välitetty viesti (alk. "))
        return true;
    for (const QRegularExpression& header : headerLines_) {
        if (header.match(line.toString()).hasMatch())
            return true;
    }
    return false;
}

bool SpellScope::checks(QStringView line, State& state) const {
    if (state == State::Attachment) {
        if (isAttachmentEnd(line))
            state = State::Text;
        return false;
    }
    if (isAttachmentStart(line)) {
        state = State::Attachment;
        return false;
    }
    if (line.startsWith(u"...") || line.startsWith(u"___"))
        return false;
    return !isQuoted(line) && !isQuoteHeader(line);
}

QList<bool> SpellScope::checkedLines(const QString& text) const {
    QList<bool> result;
    State state = State::Text;
    for (QStringView line : QStringView(text).split(u'\n'))
        result.append(checks(line, state));
    return result;
}

} // namespace rilo::compose
