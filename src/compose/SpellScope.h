#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace rilo::compose {

// Decides which lines of a message the spell checker reads: the user's own text, not the
// quoted lines ("> ", "MO> "), the quote header, the forward header, the tagline ("..."), the
// program's banner line ("___") or an encoded attachment ("begin 644 ..." to "end", a Base64
// block to "====", and a "section 2 of 3 of file ..." part to its end).
class SpellScope {
public:
    // Where a line stands: in the text, or inside an attachment block begun above it.
    enum class State { Text = 0, Attachment = 1 };

    // quoteHeader is the quote header template (format codes, "@CR@" between lines); a body
    // line that its lines match, any value standing for each code, is not checked.
    explicit SpellScope(const QString& quoteHeader = QString());

    // Whether the line is checked, given the state after the line above it (Text for the first
    // line); state becomes the state after this line.
    bool checks(QStringView line, State& state) const;

    // The lines of a text ("\n" between them) that are checked, by line number.
    QList<bool> checkedLines(const QString& text) const;

private:
    bool isQuoteHeader(QStringView line) const;

    QList<QRegularExpression> headerLines_;
};

} // namespace rilo::compose
