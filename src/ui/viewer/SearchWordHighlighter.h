#pragma once

#include <QStringList>
#include <QSyntaxHighlighter>

class QTextDocument;

namespace rilo::ui {

// Marks in a shown message's text every place where one of the words a search looked for
// stands, letter case ignored as the search ignores it. A word is a search text as typed, so it
// may hold spaces; it is matched within one line, as the search box holds no line break. The
// marks follow the text when it is replaced (the next message, ROT13, colours) until the words
// are cleared.
class SearchWordHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit SearchWordHighlighter(QTextDocument* document);

    // Empty words are left out; an empty list clears the marks.
    void setWords(const QStringList& words);
    const QStringList& words() const { return words_; }

    // The look of a mark: dark text on yellow, readable on the desktop's colours and on the
    // terminal's black alike.
    static QTextCharFormat markFormat();

protected:
    void highlightBlock(const QString& text) override;

private:
    QStringList words_;
};

} // namespace rilo::ui
