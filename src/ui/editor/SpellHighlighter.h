#pragma once

#include "compose/SpellScope.h"

#include <QSyntaxHighlighter>

namespace rilo::compose {
class SpellChecker;
}

namespace rilo::ui {

// Underlines the misspelt words of a message body as it is typed, in the lines the scope
// checks. Each block's state is the scope's state after that line (inside an attachment block
// or not), so a change re-reads only the lines it can affect.
class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    SpellHighlighter(compose::SpellChecker& checker, compose::SpellScope scope,
                     QTextDocument* document);

    // Off, the underlines go away; on, the whole text is read again.
    void setActive(bool active);
    bool isActive() const { return active_; }

    const compose::SpellScope& scope() const { return scope_; }

    // The scope's state before the block: after the line above it.
    static compose::SpellScope::State stateBefore(const QTextBlock& block);

protected:
    void highlightBlock(const QString& text) override;

private:
    compose::SpellChecker& checker_;
    compose::SpellScope scope_;
    bool active_ = true;
};

} // namespace rilo::ui
