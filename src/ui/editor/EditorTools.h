#pragma once

#include "ui/editor/EmbeddedAttachment.h"

#include <QString>
#include <QStringList>

#include <optional>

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
    struct Attached {
        // The parts of a split file, for the outbox; empty otherwise.
        QStringList parts;
        // The file that went into the text in one part.
        std::optional<EmbeddedAttachment> embedded;
    };
    // Encodes a chosen file. One part goes to the end of the text, on lines of its own; the
    // parts of a split file are returned for the outbox.
    Attached AttachFile();
    // Takes an attachment's block out of the text, as one undo step. False when the text no
    // longer holds it.
    bool RemoveAttachment(const EmbeddedAttachment& attachment);

private:
    void insertAtCaret(const QString& text);
    // Returns what went into the text.
    QString appendBlock(const QString& block);

    Services services_;
    QPlainTextEdit* body_;
    BodyUndo& undo_;
    QWidget* window_;
};

} // namespace rilo::ui
