#include "ui/editor/SpellHighlighter.h"

#include "compose/SpellChecker.h"

#include <QTextBlock>

#include <utility>

namespace rilo::ui {

using compose::SpellScope;

SpellHighlighter::SpellHighlighter(compose::SpellChecker& checker, compose::SpellScope scope,
                                   QTextDocument* document)
    : QSyntaxHighlighter(document)
    , checker_(checker)
    , scope_(std::move(scope)) {}

void SpellHighlighter::setActive(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    rehighlight();
}

SpellScope::State SpellHighlighter::stateBefore(const QTextBlock& block) {
    const QTextBlock previous = block.previous();
    if (!previous.isValid() || previous.userState() < 0)
        return SpellScope::State::Text;
    return SpellScope::State(previous.userState());
}

void SpellHighlighter::highlightBlock(const QString& text) {
    SpellScope::State state = previousBlockState() < 0 ? SpellScope::State::Text
                                                       : SpellScope::State(previousBlockState());
    const bool checked = scope_.checks(text, state);
    setCurrentBlockState(int(state));
    if (!active_ || !checked)
        return;
    QTextCharFormat underline;
    underline.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    underline.setUnderlineColor(Qt::red);
    for (const compose::SpellingError& error : checker_.lineErrors(text))
        setFormat(int(error.position), int(error.length), underline);
}

} // namespace rilo::ui
