#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QWidget;

namespace rilo::store {
class Dialogs;
class ProcessRunner;
class SettingsStore;
} // namespace rilo::store

namespace rilo::ui {

class BodyUndo;

// The editor's commands that change the body by other means than typing: find and replace,
// inserting a text file and attaching a file. Each change goes through the body box's own
// editing, as an undo step of its own.
class EditorTools {
public:
    struct Services {
        store::SettingsStore& settings;
        store::Dialogs& dialogs;
        store::ProcessRunner& processRunner;
        // The folder rilo runs from, where the bundled encoder is looked for first.
        QString programFolder;
    };

    EditorTools(Services services, QPlainTextEdit* body, BodyUndo& undo, QWidget* window);

    void Find();
    void Replace();
    void InsertTextFile();
    // Encodes a chosen file. One part goes to the end of the text, on lines of its own, and
    // nothing is returned; the parts of a split file are returned for the outbox.
    QStringList AttachFile();

private:
    void insertAtCaret(const QString& text);
    void appendBlock(const QString& block);

    Services services_;
    QPlainTextEdit* body_;
    BodyUndo& undo_;
    QWidget* window_;
};

} // namespace rilo::ui
