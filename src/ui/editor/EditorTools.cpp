#include "EditorTools.h"

#include "compose/FileAttacher.h"
#include "compose/TextFileReader.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SettingsStore.h"
#include "ui/shared/PlainTextBody.h"
#include "ui/shared/frmFind.h"
#include "ui/shared/frmFindReplace.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace rilo::ui {
namespace {

const QString kDosFilter = QStringLiteral("MS-DOS-tekstitiedostot (*.txt)");

} // namespace

EditorTools::EditorTools(Services services, QPlainTextEdit* body, QWidget* window)
    : services_(std::move(services))
    , body_(body)
    , window_(window) {}

void EditorTools::Find() {
    PlainTextBody host(body_);
    frmFind dialog(host, services_.dialogs, window_);
    dialog.exec();
}

void EditorTools::Replace() {
    PlainTextBody host(body_);
    frmFindReplace dialog(host, services_.dialogs, window_);
    dialog.exec();
}

void EditorTools::insertAtCaret(const QString& text) {
    QTextCursor cursor = body_->textCursor();
    cursor.insertText(text);
    body_->setTextCursor(cursor);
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

QStringList EditorTools::AttachFile() {
    compose::FileAttacher attacher(services_.settings, services_.dialogs, services_.processRunner,
                                   services_.programFolder);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const std::optional<QStringList> parts = attacher.AttachFile();
    QApplication::restoreOverrideCursor();
    if (!parts)
        return {};
    if (parts->size() == 1) {
        insertAtCaret(parts->first());
        return {};
    }
    return *parts;
}

} // namespace rilo::ui
