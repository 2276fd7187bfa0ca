#include "PlainTextBody.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace rilo::ui {

// The box's positions count characters of its plain text, in which "\n" is one character, so
// they match the indexes into text().
QString PlainTextBody::text() const {
    return box_->toPlainText();
}

qsizetype PlainTextBody::selectionStart() const {
    return box_->textCursor().selectionStart();
}

qsizetype PlainTextBody::selectionLength() const {
    const QTextCursor cursor = box_->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void PlainTextBody::select(qsizetype start, qsizetype length) {
    QTextCursor cursor = box_->textCursor();
    cursor.setPosition(static_cast<int>(start));
    cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
    box_->setTextCursor(cursor);
}

void PlainTextBody::replaceSelection(const QString& replacement) {
    QTextCursor cursor = box_->textCursor();
    cursor.insertText(replacement);
    box_->setTextCursor(cursor);
}

} // namespace rilo::ui
