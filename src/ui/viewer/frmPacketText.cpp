/*
 * Shows a packet's text in a window of its own, with saving and printing. showText puts a short
 * text into the box at once; a longer one is parsed into styled runs, which fillMore inserts piece
 * by piece from a zero-interval timer so that the window keeps responding. next_ and offset_
 * remember the run and the place in it where the next piece starts. SaveAs and Print work from the
 * stored text_, so they give the whole text even while the box is still filling.
 */
#include "frmPacketText.h"

#include "AnsiBody.h"
#include "store/AnsiText.h"
#include "store/Dialogs.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

#include <QAction>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace rilo::ui {
namespace {

// A text this long goes into the box in pieces of about this many characters.
constexpr qsizetype kPiece = 64 * 1024;

QString widgetText(QString text) {
    // The pairs must go first: replacing single CRs before them would turn each CR LF into two
    // line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

frmPacketText::frmPacketText(Services services, QWidget* parent)
    : QMainWindow(parent)
    , services_(std::move(services))
    , dialogs_(services_.dialogs.ownedBy(this)) {
    setObjectName(QStringLiteral("frmPacketText"));
    // The window deletes itself when closed, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    txtBody_ = new QPlainTextEdit(this);
    txtBody_->setObjectName(QStringLiteral("txtBody"));
    txtBody_->setReadOnly(true);
    txtBody_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setCentralWidget(txtBody_);
    filler_ = new QTimer(this);
    // With a zero interval the timer fires each time the event loop has dealt with the waiting
    // events.
    filler_->setInterval(0);
    connect(filler_, &QTimer::timeout, this, &frmPacketText::fillMore);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Tiedosto"));
    QAction* saveAs = file->addAction(QStringLiteral("Tallenna &nimellä..."));
    saveAs->setObjectName(QStringLiteral("mnuFileSaveAs"));
    connect(saveAs, &QAction::triggered, this, &frmPacketText::SaveAs);
    QAction* print = file->addAction(QStringLiteral("Tul&osta"));
    print->setObjectName(QStringLiteral("mnuFilePrint"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(print, &QAction::triggered, this, &frmPacketText::Print);
    file->addSeparator();
    QAction* close = file->addAction(QStringLiteral("&Sulje"));
    close->setObjectName(QStringLiteral("mnuFileClose"));
    connect(close, &QAction::triggered, this, &QWidget::close);
    resize(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 84, 600);
}

frmPacketText::~frmPacketText() = default;

bool frmPacketText::isFilling() const {
    return filler_->isActive();
}

void frmPacketText::showText(const store::PacketText& text, const QString& bbsName) {
    // Stops an earlier text that is still being filled in; its remaining pieces would otherwise
    // end up behind the new one.
    filler_->stop();
    text_ = text;
    bbsName_ = bbsName;
    setWindowTitle(text.title + QStringLiteral(" - ") + bbsName);
    if (text.body.size() <= kPiece) {
        showAnsiBody(txtBody_, text.body, true);
        return;
    }
    // A long text: the first piece now, the rest between events.
    pending_ = store::ansi::parse(text.body);
    next_ = 0;
    offset_ = 0;
    // One run with a style of its own is enough to switch the whole box to terminal colours
    // without line wrapping.
    styled_ = std::any_of(pending_.cbegin(), pending_.cend(),
                          [](const auto& run) { return run.style != store::AnsiStyle{}; });
    useTerminalPalette(txtBody_, styled_);
    txtBody_->setLineWrapMode(styled_ ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    txtBody_->clear();
    txtBody_->setCurrentCharFormat(QTextCharFormat());
    // If this first call already inserts everything, it empties pending_, and the check below then
    // leaves the timer off.
    fillMore();
    if (next_ < pending_.size())
        filler_->start();
}

void frmPacketText::fillMore() {
    QTextCursor cursor(txtBody_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    qsizetype added = 0;
    // A run may be the whole text (a list without colours): it goes in a piece at a time too,
    // cut at a line end so that no CR LF pair is split.
    while (next_ < pending_.size() && added < kPiece) {
        const store::AnsiRun& run = pending_[next_];
        qsizetype length = run.text.size() - offset_;
        // With a run of 200000 characters and nothing added yet, the search for a line end starts
        // at 65536. A line feed found at 65600 makes the piece 65601 long, and the next call goes
        // on from there. Without a further line feed the rest of the run goes in whole.
        if (length > kPiece - added) {
            const qsizetype lineEnd = run.text.indexOf(u'\n', offset_ + (kPiece - added));
            length = lineEnd < 0 ? length : lineEnd + 1 - offset_;
        }
        cursor.insertText(widgetText(run.text.mid(offset_, length)),
                          styled_ ? ansiCharFormat(run.style) : QTextCharFormat());
        added += length;
        offset_ += length;
        // An empty run also gets here, with a length of zero, and is stepped over, so the loop
        // cannot stall on it.
        if (offset_ >= run.text.size()) {
            ++next_;
            offset_ = 0;
        }
    }
    cursor.endEditBlock();
    if (next_ >= pending_.size()) {
        filler_->stop();
        pending_.clear();
    }
}

void frmPacketText::SaveAs() {
    store::Dialogs::FileRequest request;
    request.title = QStringLiteral("Tallenna nimellä");
    request.filter = QStringLiteral("Tekstitiedostot (*.txt)");
    request.folder = services_.settings.get(store::settings::Sessions);
    request.confirmOverwrite = true;
    const std::optional<QString> chosen = dialogs_->saveFileName(request);
    if (!chosen)
        return;
    QSaveFile file(*chosen);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(store::ansi::plainText(text_.body).toUtf8()) < 0 || !file.commit()) {
        dialogs_->message(QStringLiteral("Tiedostoa %1 ei voi kirjoittaa.").arg(*chosen),
                          store::Dialogs::Icon::Stop);
    }
}

void frmPacketText::Print() {
    QPrinter printer;
    // The function is called at once, and only when no choosePrinter was given; Qt's own print
    // dialog is then used.
    const bool chosen = services_.choosePrinter ? services_.choosePrinter(printer, this) : [&] {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!chosen)
        return;
    QTextDocument document;
    document.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Both values are filled in by one arg call, so a "%2" inside the system's name is not taken
    // for a placeholder.
    document.setPlainText(
        QStringLiteral("BBS          : %1\nTiedote      : %2\n\n").arg(bbsName_, text_.title) +
        widgetText(store::ansi::plainText(text_.body)));
    document.print(&printer);
}

} // namespace rilo::ui
