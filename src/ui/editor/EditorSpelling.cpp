#include "ui/editor/EditorSpelling.h"

#include "store/Dialogs.h"
#include "ui/editor/SpellHighlighter.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <memory>

namespace rilo::ui {

using compose::SpellingError;
using Icon = store::Dialogs::Icon;

namespace {

// More would push the usual commands out of reach.
constexpr int kMostSuggestions = 8;

} // namespace

EditorSpelling::EditorSpelling(compose::SpellChecker* checker, store::Dialogs& dialogs,
                               const QString& quoteHeader, bool active, QPlainTextEdit* body)
    : QObject(body)
    , checker_(checker)
    , dialogs_(dialogs)
    , body_(body)
    , runMenu_([](QMenu& menu, const QPoint& globalPos) { menu.exec(globalPos); }) {
    if (!checker_ || !checker_->available())
        return;
    highlighter_ =
        new SpellHighlighter(*checker_, compose::SpellScope(quoteHeader), body_->document());
    highlighter_->setActive(active);
}

EditorSpelling::~EditorSpelling() = default;

bool EditorSpelling::isActive() const {
    return highlighter_ && highlighter_->isActive();
}

void EditorSpelling::setActive(bool active) {
    if (highlighter_)
        highlighter_->setActive(active);
}

std::optional<SpellingError> EditorSpelling::errorAt(int position) const {
    if (!isActive())
        return std::nullopt;
    const QTextBlock block = body_->document()->findBlock(position);
    if (!block.isValid())
        return std::nullopt;
    compose::SpellScope::State state = SpellHighlighter::stateBefore(block);
    if (!highlighter_->scope().checks(block.text(), state))
        return std::nullopt;
    const int inBlock = position - block.position();
    for (SpellingError error : checker_->lineErrors(block.text())) {
        if (error.position <= inBlock && inBlock <= error.position + error.length) {
            error.position += block.position();
            return error;
        }
    }
    return std::nullopt;
}

void EditorSpelling::addItems(QMenu& menu, const SpellingError& error, QAction* before) {
    const QStringList suggestions = checker_->suggestions(error.word).mid(0, kMostSuggestions);
    QList<QAction*> items;
    for (const QString& suggestion : suggestions) {
        auto* item = new QAction(suggestion, &menu);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        connect(item, &QAction::triggered, this,
                [this, error, suggestion] { replace(error, suggestion); });
        items.append(item);
    }
    if (suggestions.isEmpty()) {
        auto* none = new QAction(QStringLiteral("(ei ehdotuksia)"), &menu);
        none->setEnabled(false);
        items.append(none);
    }
    auto* add = new QAction(QStringLiteral("Lisää sanastoon"), &menu);
    add->setObjectName(QStringLiteral("popupAddWord"));
    connect(add, &QAction::triggered, this, [this, word = error.word] { addWord(word); });
    items.append(add);
    menu.insertActions(before, items);
    if (before)
        menu.insertSeparator(before);
}

void EditorSpelling::addSuggestions(QMenu& menu, int position) {
    const std::optional<SpellingError> error = errorAt(position);
    if (!error)
        return;
    const QList<QAction*> existing = menu.actions();
    addItems(menu, *error, existing.isEmpty() ? nullptr : existing.first());
}

void EditorSpelling::showContextMenu(const QPoint& viewportPos) {
    const std::unique_ptr<QMenu> menu(body_->createStandardContextMenu(viewportPos));
    addSuggestions(*menu, body_->cursorForPosition(viewportPos).position());
    runMenu_(*menu, body_->viewport()->mapToGlobal(viewportPos));
}

bool EditorSpelling::checkNext() {
    if (!highlighter_) {
        dialogs_.message(compose::SpellChecker::missingDictionaryMessage(), Icon::Exclamation);
        return false;
    }
    const QList<SpellingError> errors =
        checker_->textErrors(body_->toPlainText(), highlighter_->scope());
    if (errors.isEmpty()) {
        dialogs_.message(QStringLiteral("Tekstistä ei löytynyt kirjoitusvirheitä."),
                         Icon::Information);
        return false;
    }
    const int from = body_->textCursor().selectionEnd();
    SpellingError next = errors.first();
    for (const SpellingError& error : errors) {
        if (error.position >= from) {
            next = error;
            break;
        }
    }
    QTextCursor cursor(body_->document());
    cursor.setPosition(int(next.position));
    cursor.setPosition(int(next.position + next.length), QTextCursor::KeepAnchor);
    body_->setTextCursor(cursor);
    body_->ensureCursorVisible();

    QMenu menu(body_);
    addItems(menu, next, nullptr);
    runMenu_(menu, body_->viewport()->mapToGlobal(body_->cursorRect().bottomLeft()));
    return true;
}

void EditorSpelling::replace(const SpellingError& error, const QString& word) {
    QTextCursor cursor(body_->document());
    cursor.setPosition(int(error.position));
    cursor.setPosition(int(error.position + error.length), QTextCursor::KeepAnchor);
    // The text may have changed while the menu was open: replace only the word it showed.
    if (cursor.selectedText() != error.word)
        return;
    cursor.insertText(word);
    body_->setTextCursor(cursor);
}

void EditorSpelling::addWord(const QString& word) {
    if (!checker_->addWord(word)) {
        dialogs_.message(QStringLiteral("Sanaa ei voitu lisätä sanastoon: tiedostoon %1 ei voi "
                                        "kirjoittaa.")
                             .arg(checker_->wordList().path()),
                         Icon::Stop);
        return;
    }
    highlighter_->rehighlight();
}

} // namespace rilo::ui
