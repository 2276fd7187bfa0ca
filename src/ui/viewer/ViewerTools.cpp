/*
 * Turns the message shown in the panel into files, printed pages, attachments and a stored
 * tagline, and opens the find dialog on it. sheet collects the fields into one value that both
 * SaveAs and Print format. The panel is read anew at each call, so nothing here goes stale when
 * another message is shown.
 */
#include "ViewerTools.h"

#include "ViewerPanel.h"
#include "compose/AttachmentSaver.h"
#include "compose/Tagline.h"
#include "store/Dialogs.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"
#include "ui/shared/PlainTextBody.h"
#include "ui/shared/frmFind.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>

namespace rilo::ui {
namespace {

const QString kTextFilter = QStringLiteral("Tekstitiedostot (*.txt)");
// SaveAs offers this very string and later compares the chosen filter with it, so both uses must
// stay the same constant.
const QString kHeaderFilter = QStringLiteral("Otsikkotiedot ja teksti (*.msg)");

} // namespace

ViewerTools::ViewerTools(Services services, ViewerPanel& panel, QWidget* window)
    : services_(std::move(services))
    , panel_(panel)
    , window_(window) {}

compose::MessageSheet ViewerTools::sheet(const QString& bbsName) const {
    // The body as shown, so a ROT13-decoded body is saved and printed decoded.
    return {bbsName,
            panel_.txtDate()->text(),
            panel_.txtFrom()->text(),
            panel_.txtTo()->text(),
            panel_.txtSubj()->text(),
            panel_.txtBody()->toPlainText()};
}

void ViewerTools::SaveAs(const QString& bbsName) {
    QString filter;
    store::Dialogs::FileRequest request;
    request.title = QStringLiteral("Tallenna viesti nimellä");
    request.filter = kTextFilter + QStringLiteral(";;") + kHeaderFilter;
    request.folder = services_.settings.get(store::settings::Sessions);
    request.confirmOverwrite = true;
    // The dialog reports the chosen filter through this pointer. Unless it is the header filter,
    // the text is asked for without the header.
    request.selectedFilter = &filter;
    const std::optional<QString> chosen = services_.dialogs.saveFileName(request);
    if (!chosen)
        return;

    const QString text = sheet(bbsName).text(filter == kHeaderFilter);
    QSaveFile file(*chosen);
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failure on the
    // way leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        services_.dialogs.message(QStringLiteral("Tiedostoa %1 ei voi kirjoittaa.").arg(*chosen),
                                  store::Dialogs::Icon::Stop);
    }
}

void ViewerTools::Print(const QString& bbsName) {
    QPrinter printer;
    // Without a choosePrinter function nothing is printed, so whoever fills in Services has to
    // supply one.
    if (!services_.choosePrinter || !services_.choosePrinter(printer, window_->window()))
        return;
    QTextDocument document;
    document.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QString text = sheet(bbsName).text(true);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    document.setPlainText(text);
    document.print(&printer);
}

void ViewerTools::SaveAttachments() {
    compose::AttachmentSaver saver(services_.settings, services_.dialogs, services_.processRunner,
                                   services_.programFolder, services_.openDocument);
    saver.SaveAttachments(panel_.txtBody()->toPlainText());
}

void ViewerTools::CopyAsTag() {
    QString selection = panel_.txtBody()->textCursor().selectedText();
    // The box marks line breaks in a selection with the paragraph separator.
    selection.replace(QChar(QChar::ParagraphSeparator), QStringLiteral("\r\n"));
    compose::StoreTagline(services_.settings, panel_.txtFrom()->text(), selection);
}

void ViewerTools::Find() {
    PlainTextBody host(panel_.txtBody());
    // The host is declared before the dialog and so outlives it; exec blocks until the dialog is
    // closed.
    frmFind dialog(host, services_.dialogs, window_->window());
    dialog.exec();
}

} // namespace rilo::ui
