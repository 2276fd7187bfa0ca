#pragma once

#include "compose/SpellChecker.h"

#include <QObject>
#include <QPoint>
#include <QTextCursor>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace rilo::store {
class Dialogs;
}

namespace rilo::ui {

class SpellHighlighter;

// Spell checking in an editor's body: the underlines as the user types (on or off for this
// message), the suggestions and "Lisää sanastoon" at the top of the right-click menu, and the
// check command that walks from one error to the next. Without the Finnish dictionary only the
// check command does anything: it says how to install the dictionary.
class EditorSpelling : public QObject {
    Q_OBJECT

public:
    // Shows a menu at a global position and returns after the user's choice; tests answer it.
    using MenuRunner = std::function<void(QMenu& menu, const QPoint& globalPos)>;

    // checker may be null (treated as a missing dictionary). quoteHeader is the quote header
    // template, whose lines are not checked. active: underline as the user types.
    EditorSpelling(compose::SpellChecker* checker, store::Dialogs& dialogs,
                   const QString& quoteHeader, bool active, QPlainTextEdit* body);
    ~EditorSpelling() override;

    bool available() const { return highlighter_ != nullptr; }
    bool isActive() const;
    // Turns the underlines and suggestions on or off for this message.
    void setActive(bool active);

    // The misspelt word at a cursor position of the body, when underlining is on and the line
    // is checked.
    std::optional<compose::SpellingError> errorAt(int position) const;

    // Puts the suggestions for the misspelt word at the position (a cursor position of the
    // body), "Lisää sanastoon" and a separator at the top of the menu. Nothing when the word
    // there is not underlined.
    void addSuggestions(QMenu& menu, int position);

    // The body's right-click menu at a point of its viewport.
    void showContextMenu(const QPoint& viewportPos);

    // The check command: selects the next misspelt word after the selection, going round to
    // the start, and offers its suggestions. Tells the user when there is none, or how to
    // install the dictionary when it is missing. True when a word was selected.
    bool checkNext();

    void setMenuRunner(MenuRunner runner) { runMenu_ = std::move(runner); }

private:
    // Adds the suggestion and word-list items for error to menu, before `before` (null: at the
    // end).
    void addItems(QMenu& menu, const compose::SpellingError& error, QAction* before);
    void replace(const compose::SpellingError& error, const QString& word);
    void addWord(const QString& word);

    compose::SpellChecker* checker_;
    store::Dialogs& dialogs_;
    QPlainTextEdit* body_;
    SpellHighlighter* highlighter_ = nullptr;
    MenuRunner runMenu_;
};

} // namespace rilo::ui
