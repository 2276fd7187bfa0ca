/*
 * Keeps a list of search words and paints their occurrences one text block at a time. setWords
 * tidies the list and asks for a full repaint only when it has changed.
 */
#include "SearchWordHighlighter.h"

#include <QTextDocument>

namespace rilo::ui {

SearchWordHighlighter::SearchWordHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document) {}

void SearchWordHighlighter::setWords(const QStringList& words) {
    QStringList kept;
    // Empty words must stay out: highlightBlock steps forward by the word's length, so an empty
    // one would find the same position for ever.
    for (const QString& word : words) {
        if (!word.isEmpty() && !kept.contains(word, Qt::CaseInsensitive))
            kept.append(word);
    }
    if (kept == words_)
        return;
    words_ = kept;
    rehighlight();
}

QTextCharFormat SearchWordHighlighter::markFormat() {
    QTextCharFormat format;
    format.setBackground(QColor(255, 225, 60));
    format.setForeground(Qt::black);
    return format;
}

void SearchWordHighlighter::highlightBlock(const QString& text) {
    if (words_.isEmpty())
        return;
    const QTextCharFormat mark = markFormat();
    for (const QString& word : std::as_const(words_)) {
        for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(word, at + word.size(), Qt::CaseInsensitive))
            setFormat(int(at), int(word.size()), mark);
    }
}

} // namespace rilo::ui
