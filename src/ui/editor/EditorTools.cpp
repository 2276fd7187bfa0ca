#include "EditorTools.h"

#include "compose/FileAttacher.h"
#include "compose/TextFileReader.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SettingsStore.h"
#include "ui/editor/BodyUndo.h"
#include "ui/shared/PlainTextBody.h"
#include "ui/shared/frmFind.h"
#include "ui/shared/frmFindReplace.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace rilo::ui {
namespace {

const QString kDosFilter = QStringLiteral("MS-DOS-tekstitiedostot (*.txt)");

// One command's change of the body, as an undo step of its own.
class CommandStep {
public:
    explicit CommandStep(BodyUndo& undo)
        : undo_(undo) {
        undo_.beginStep(BodyUndo::Step::Command);
    }
    ~CommandStep() { undo_.endStep(); }
    CommandStep(const CommandStep&) = delete;
    CommandStep& operator=(const CommandStep&) = delete;

private:
    BodyUndo& undo_;
};

} // namespace

EditorTools::EditorTools(Services services, QPlainTextEdit* body, BodyUndo& undo, QWidget* window)
    : services_(std::move(services))
    , body_(body)
    , undo_(undo)
    , window_(window) {}

void EditorTools::Find() {
    PlainTextBody host(body_);
    frmFind dialog(host, services_.dialogs, window_);
    dialog.exec();
}

void EditorTools::Replace() {
    PlainTextBody host(
        body_, [this] { undo_.beginStep(BodyUndo::Step::Command); }, [this] { undo_.endStep(); });
    frmFindReplace dialog(host, services_.dialogs, window_);
    dialog.exec();
}

void EditorTools::insertAtCaret(const QString& text) {
    const CommandStep step(undo_);
    QTextCursor cursor = body_->textCursor();
    cursor.insertText(text);
    body_->setTextCursor(cursor);
}

QString EditorTools::appendBlock(const QString& block) {
    const CommandStep step(undo_);
    // Decoders look for the block's first and last lines from their first column, so the block
    // never shares a line with the text around it.
    QString lines = block;
    if (!lines.endsWith(u'\n'))
        lines += u'\n';
    const QString text = body_->toPlainText();
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        lines.prepend(u'\n');
    // The caret stays where the user was writing.
    QTextCursor caret = body_->textCursor();
    const int anchor = caret.anchor();
    const int position = caret.position();
    QTextCursor end(body_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(lines);
    caret.setPosition(anchor);
    caret.setPosition(position, QTextCursor::KeepAnchor);
    body_->setTextCursor(caret);
    return lines;
}

bool EditorTools::RemoveAttachment(const EmbeddedAttachment& attachment) {
    const QString text = body_->toPlainText();
    QString removed = attachment.inserted;
    qsizetype at = text.lastIndexOf(removed);
    if (at < 0) {
        removed = attachment.block;
        at = text.lastIndexOf(removed);
    }
    if (at < 0)
        return false;
    const CommandStep step(undo_);
    QTextCursor cursor(body_->document());
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + removed.size()), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return true;
}

void EditorTools::InsertTextFile() {
    QString filter;
    store::Dialogs::FileRequest request;
    request.title = QStringLiteral("Valitse tekstitiedosto");
    request.filter = QStringLiteral("Tekstitiedostot (*.txt);;") + kDosFilter +
                     QStringLiteral(";;Kaikki tiedostot (*)");
    request.selectedFilter = &filter;
    const std::optional<QString> chosen = services_.dialogs.openFileName(request);
    if (!chosen)
        return;
    const std::optional<QString> text = compose::ReadTextFile(*chosen, filter == kDosFilter);
    if (!text) {
        services_.dialogs.message(QStringLiteral("Tiedostoa %1 ei voi lukea.").arg(*chosen),
                                  store::Dialogs::Icon::Stop);
        return;
    }
    insertAtCaret(*text);
}

EditorTools::Attached EditorTools::AttachFile() {
    compose::FileAttacher attacher(services_.settings, services_.dialogs, services_.processRunner,
                                   services_.programFolder);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const std::optional<QStringList> parts = attacher.AttachFile();
    QApplication::restoreOverrideCursor();
    if (!parts)
        return {};
    if (parts->size() > 1)
        return {*parts, std::nullopt};
    EmbeddedAttachment embedded;
    const QFileInfo file(attacher.chosenFile());
    embedded.name = file.fileName();
    embedded.size = file.size();
    embedded.block = parts->first();
    if (!embedded.block.endsWith(u'\n'))
        embedded.block += u'\n';
    embedded.inserted = appendBlock(embedded.block);
    return {{}, embedded};
}

} // namespace rilo::ui
