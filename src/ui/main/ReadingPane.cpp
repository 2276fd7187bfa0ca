/*
 * Hosts one MessageReader per open session and steers it. setSession deletes the old reader and
 * builds a new one, and showKey looks a message up through ViewerNavigator, hands the result to
 * the reader and keeps its chain and attachment flags for the context menu. A single-shot timer,
 * stopped by showKey and started afresh for the new message, marks that message read once it has
 * stayed. reader_ is null between sessions, so showKey shows nothing until setSession has been
 * given a session.
 */
#include "ReadingPane.h"

#include "session/OpenSession.h"
#include "session/ViewerNavigator.h"
#include "store/Database.h"
#include "ui/shared/MenuItems.h"
#include "ui/shared/WindowPlacement.h"
#include "ui/viewer/MessageReader.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rilo::ui {

ReadingPane::ReadingPane(ReadingPaneServices services, QWidget* parent)
    : QWidget(parent)
    , services_(std::move(services)) {
    setObjectName(QStringLiteral("ReadingPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    readTimer_.setSingleShot(true);
    readTimer_.setInterval(services_.markReadDelay);
    connect(&readTimer_, &QTimer::timeout, this, &ReadingPane::markReadNow);
    createMenu();
}

ReadingPane::~ReadingPane() = default;

// The items are made once and outlive the readers, so their handlers look up reader_ when
// triggered instead of holding on to the reader of one session.
void ReadingPane::createMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("mnuPane"));
    copy_ = addMenuItem(menu_, "mnuPaneCopy", QStringLiteral("&Kopioi"));
    menu_->addSeparator();
    saveAttachments_ =
        addMenuItem(menu_, "mnuPaneSaveAttachments", QStringLiteral("Tallenna &liitteet..."));
    saveAs_ = addMenuItem(menu_, "mnuPaneSaveAs", QStringLiteral("Tallenna viesti &nimellä..."));
    print_ = addMenuItem(menu_, "mnuPanePrint", QStringLiteral("Tul&osta"));
    copyAsTag_ = addMenuItem(menu_, "mnuPaneCopyAsTag", QStringLiteral("Kopioi &tagiksi"));
    find_ = addMenuItem(menu_, "mnuPaneFind", QStringLiteral("&Etsi..."));
    menu_->addSeparator();
    chainPrevious_ =
        addMenuItem(menu_, "mnuPaneChainPrevious", QStringLiteral("&Viestiketjun edellinen"));
    chainNext_ = addMenuItem(menu_, "mnuPaneChainNext", QStringLiteral("Viesti&ketjun seuraava"));
    connect(copy_, &QAction::triggered, this, [this] {
        if (reader_)
            reader_->body()->copy();
    });
    connect(saveAttachments_, &QAction::triggered, this, [this] {
        if (reader_)
            reader_->saveAttachments();
    });
    connect(saveAs_, &QAction::triggered, this, [this] {
        if (reader_)
            reader_->saveAs();
    });
    connect(print_, &QAction::triggered, this, [this] {
        if (reader_)
            reader_->print();
    });
    connect(copyAsTag_, &QAction::triggered, this, [this] {
        if (reader_)
            reader_->copyAsTag();
    });
    connect(find_, &QAction::triggered, this, [this] {
        if (reader_)
            reader_->find();
    });
    connect(chainPrevious_, &QAction::triggered, this, [this] { emit chainRequested(false); });
    connect(chainNext_, &QAction::triggered, this, [this] { emit chainRequested(true); });
}

// The timer stops first, or a delay begun for the old session's message would end on the new
// reader. Deleting the reader also ends the connections made to it below, so a change of session
// leaves no doubled signals. With a null session the pane is left without a reader.
void ReadingPane::setSession(session::OpenSession* session, store::ContactsDatabase* contacts) {
    readTimer_.stop();
    // The reader holds the session it was made for.
    delete reader_;
    reader_ = nullptr;
    session_ = session;
    hasChainPrevious_ = hasChainNext_ = hasAttachments_ = false;
    if (!session)
        return;
    ReaderServices services{*session, services_.settings, services_.dialogs};
    services.contacts = contacts;
    services.processRunner = services_.processRunner;
    services.openDocument = services_.openDocument;
    services.choosePrinter = services_.choosePrinter;
    reader_ = new MessageReader(std::move(services), this);
    layout()->addWidget(reader_);
    // The pane may be on screen already.
    reader_->show();
    connect(reader_, &MessageReader::messageRead, this, &ReadingPane::messageRead);
    QPlainTextEdit* body = reader_->body();
    connect(body->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReadingPane::pageChanged);
    connect(body->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ReadingPane::pageChanged);
    body->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(body, &QWidget::customContextMenuRequested, this,
            [this, body](const QPoint& position) { showMenu(body->mapToGlobal(position)); });
}

// Key 0 and a failed read both leave shown at its defaults, which still go to the reader and set
// the menu flags; no read delay begins without a message.
void ReadingPane::showKey(qint64 key) {
    readTimer_.stop();
    if (!reader_)
        return;
    session::ShownMessage shown;
    if (key) {
        try {
            shown = session::ViewerNavigator(*session_).describe(key);
        } catch (const store::DatabaseError& error) {
            services_.dialogs.databaseError(QStringLiteral("Viestiä ei voitu lukea"), error);
        }
    }
    reader_->showMessage(shown);
    hasChainPrevious_ = shown.chainPrevious;
    hasChainNext_ = shown.chainNext;
    hasAttachments_ = shown.saveAttachments;
    if (!shown.message)
        return;
    // With a delay of 1000 a message left after 400 ms stays unread, because the next showKey
    // stops the timer; at 0 or below the timer is not used.
    if (services_.markReadDelay <= 0)
        markReadNow();
    else
        readTimer_.start();
}

qint64 ReadingPane::shownKey() const {
    return reader_ ? reader_->shownKey() : 0;
}

// Stopping the timer keeps a call made before the delay has run out from being followed by a
// second one.
void ReadingPane::markReadNow() {
    readTimer_.stop();
    if (reader_)
        reader_->markRead();
}

bool ReadingPane::canPageDown() const {
    if (!reader_ || !reader_->message())
        return false;
    // A text that fits the view has a scroll bar with maximum 0, so 0 < 0 gives false and there is
    // nothing to page.
    const QScrollBar* bar = reader_->body()->verticalScrollBar();
    return bar->value() < bar->maximum();
}

QSize ReadingPane::sizeHint() const {
    return {toPixels(6000, this), toPixels(4000, this)};
}

QSize ReadingPane::minimumSizeHint() const {
    // The header block is 1230 twips high; the rest leaves a few lines of text.
    return {toPixels(3000, this), toPixels(2200, this)};
}

bool ReadingPane::pageDown() {
    return canPageDown() && reader_->pageDown();
}

// Item states are worked out anew at each opening. The local menu borrows the pane's and the
// reader's actions: QMenu does not take ownership of an action added this way, so they outlive it.
void ReadingPane::showMenu(const QPoint& position) {
    const bool shown = reader_ && reader_->message();
    for (QAction* item : {copy_, saveAs_, print_, copyAsTag_, find_})
        item->setEnabled(shown);
    saveAttachments_->setEnabled(shown && hasAttachments_);
    chainPrevious_->setEnabled(shown && hasChainPrevious_);
    chainNext_->setEnabled(shown && hasChainNext_);
    QMenu menu;
    menu.addAction(copy_);
    menu.addSeparator();
    if (reader_) {
        reader_->rot13Item()->setEnabled(shown);
        menu.addAction(reader_->rot13Item());
        menu.addAction(reader_->ansiItem());
        menu.addAction(reader_->fixedFontItem());
        menu.addSeparator();
    }
    for (QAction* item : {saveAttachments_, saveAs_, print_, copyAsTag_, find_})
        menu.addAction(item);
    menu.addSeparator();
    menu.addAction(chainPrevious_);
    menu.addAction(chainNext_);
    menu.exec(position);
}

} // namespace rilo::ui
