/*
 * Shows the current record of the session's navigation set in a reader widget and turns menu and
 * toolbar actions into moves through the set, commands on the shown message, or signals. A move
 * changes the set first, and ShowMessage then reads it afresh and updates title, panels and
 * enabled actions. Commands fetch the record again through currentMessage, so they work on stored
 * state and not on a kept copy. ShowMessage and clearMessage set unreadLeft_, which
 * applyReadOnState combines with the scroll position to enable the read-on actions. Database
 * errors are caught here and reported through dialogs_.
 */
#include "frmViewer.h"

#include "MessageReader.h"
#include "SearchWordHighlighter.h"
#include "ViewerActions.h"
#include "ViewerPanel.h"
#include "session/MessageCommands.h"
#include "session/OpenSession.h"
#include "session/ViewerNavigator.h"
#include "store/SessionCodes.h"
#include "store/SettingsCatalog.h"
#include "store/TextHelpers.h"
#include "ui/shared/CommonCommands.h"
#include "ui/shared/ToolbarCustomizer.h"
#include "ui/shared/ToolbarLayout.h"
#include "ui/shared/WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

namespace rilo::ui {

namespace settings = store::settings;
using settings::Placement;
using settings::Window;

namespace {

// A menu caption shows "&" only when it is doubled.
QString menuCaption(const QString& name) {
    QString caption = name;
    // "A & B" becomes "A && B"; a single "&" would be taken as the mark of a shortcut key and
    // vanish from the menu.
    caption.replace(u'&', QStringLiteral("&&"));
    return caption;
}

} // namespace

// The order of the steps matters. The reader gets dialogs_, so that is made first; the actions
// need the reader's ROT13 item; createWidgets fills the toolbar from the actions; connectCommands
// uses the reader's scroll bar and toolbar_. Placement and the user's toolbar layout are restored
// last, onto finished widgets.
frmViewer::frmViewer(ViewerServices services, QWidget* parent)
    : QMainWindow(parent)
    , services_(std::move(services)) {
    setObjectName(QStringLiteral("frmViewer"));
    setWindowTitle(QStringLiteral("rilo"));
    // The viewer's questions and choosers appear over it, not over the main window.
    dialogs_ = services_.dialogs.ownedBy(this);
    ReaderServices reader{services_.session, services_.settings, *dialogs_};
    reader.contacts = services_.contacts;
    reader.processRunner = services_.processRunner;
    reader.openDocument = services_.openDocument;
    reader.choosePrinter = services_.choosePrinter;
    reader_ = new MessageReader(std::move(reader), this);
    actions_ = std::make_unique<ViewerActions>(this, reader_->rot13Item());
    createWidgets();
    connectCommands();
    addReadingItems();
    // The smallest size the header and body still fit in.
    setMinimumSize(toPixels(6000, this), toPixels(4000, this));
    restorePlacement(*this, Window::Viewer, services_.settings, toolbar_, actions_->mnuViewToolbar,
                     actions_->mnuViewStatusbar,
                     messageWindowFirstSize(availableScreenArea(*this), *reader_->body()));
    ToolbarLayout::restore(toolbar_, actions_->toolbarButtons(), services_.settings,
                           settings::ViewerToolbar);
}

// Defined here because the header only declares ViewerActions, and the unique_ptr that owns it
// needs the complete type to delete it.
frmViewer::~frmViewer() = default;

void frmViewer::createWidgets() {
    toolbar_ = addToolBar(QStringLiteral("Työkalurivi"));
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarEntry& entry : actions_->toolbarEntries())
        toolbar_->addAction(entry.action);
    // Taken before the constructor restores the user's own layout, so this stays the shipped order
    // that the customizer is given.
    defaultToolbar_ = ToolbarLayout::keys(toolbar_, actions_->toolbarButtons());

    setCentralWidget(reader_);

    areaPanel_ = new QLabel(this);
    areaPanel_->setObjectName(QStringLiteral("area"));
    indexPanel_ = new QLabel(this);
    indexPanel_->setObjectName(QStringLiteral("index"));
    // Stretch 1 gives the area name the free width. The position is a permanent widget, so it
    // stays at the right and temporary status messages do not cover it.
    statusBar()->addWidget(areaPanel_, 1);
    statusBar()->addPermanentWidget(indexPanel_);
}

void frmViewer::addReadingItems() {
    QMenu* view = actions_->mnuView;
    QAction* before = actions_->mnuViewPrevious;
    // The items go above the navigation commands, after the bars.
    auto place = [view, before](QAction* item) {
        view->removeAction(item);
        view->insertAction(before, item);
    };
    // Both items and the separator go in before the same action, so they keep the order of these
    // calls: ANSI colours, fixed font, separator, Previous.
    place(reader_->ansiItem());
    place(reader_->fixedFontItem());
    view->insertSeparator(before);
}

// The highlighter is made only when the first words arrive. Once it exists an empty list is passed
// on as well, because that is how the old marks are removed.
void frmViewer::highlightWords(const QStringList& words) {
    if (!highlighter_ && words.isEmpty())
        return;
    if (!highlighter_)
        highlighter_ = new SearchWordHighlighter(reader_->body()->document());
    highlighter_->setWords(words);
}

void frmViewer::connectCommands() {
    ViewerActions& a = *actions_;
    connect(a.mnuFileContacts, &QAction::triggered, this, [this] { emit contactsRequested(); });
    a.mnuFileContacts->setEnabled(services_.contacts != nullptr);
    for (int i = 0; i < 2; ++i) {
        // The name is read from the action when it is triggered, not when it is connected, since
        // ShowMessage stores new names there for each message. The index is captured by value
        // because the loop variable is gone by then.
        connect(a.mnuAdd[i], &QAction::triggered, this,
                [this, i] { reader_->addToContacts(actions_->mnuAdd[i]->data().toString()); });
    }
    connect(reader_, &MessageReader::contactAdded, this, &frmViewer::contactAdded);
    connect(reader_, &MessageReader::messageRead, this, &frmViewer::messageRead);
    connect(a.mnuFileClose, &QAction::triggered, this, &QWidget::close);
    connect(a.mnuEditCopy, &QAction::triggered, reader_, &MessageReader::copySelection);
    connect(a.mnuEditSelectAll, &QAction::triggered, reader_, &MessageReader::selectAllText);
    connect(a.mnuFileSaveAs, &QAction::triggered, reader_, &MessageReader::saveAs);
    connect(a.toolbarSave, &QAction::triggered, reader_, &MessageReader::saveAs);
    connect(a.mnuFilePrint, &QAction::triggered, reader_, &MessageReader::print);
    // Run inside the close guard, so that closeEvent can hold the window back while the reader is
    // still waiting for the decoder.
    connect(a.mnuFileSaveAttachments, &QAction::triggered, this,
            [this] { closeGuard_.run([this] { reader_->saveAttachments(); }); });
    connect(a.mnuCopyAsTag, &QAction::triggered, reader_, &MessageReader::copyAsTag);
    connect(a.mnuEditFind, &QAction::triggered, reader_, &MessageReader::find);
    connect(a.mnuViewReadOn, &QAction::triggered, this, &frmViewer::readOn);
    connect(a.mnuViewNextUnread, &QAction::triggered, this, [this] { readOnTo(true); });
    connect(a.mnuViewPreviousUnread, &QAction::triggered, this, [this] { readOnTo(false); });
    // Space pages down until the end of the body; scrolling by hand changes where it goes.
    QScrollBar* bar = reader_->body()->verticalScrollBar();
    // Both signals are needed: a resize or a new text can change the maximum while the value stays
    // the same, and either can decide whether there is more to page through.
    connect(bar, &QScrollBar::valueChanged, this, &frmViewer::applyReadOnState);
    connect(bar, &QScrollBar::rangeChanged, this, &frmViewer::applyReadOnState);
    // The four navigation commands differ only in the navigator call they hand to step, which
    // shows the message again when that call returns true.
    connect(a.mnuViewPrevious, &QAction::triggered, this,
            [this] { step([](session::ViewerNavigator& n) { return n.previous(); }); });
    connect(a.mnuViewNext, &QAction::triggered, this,
            [this] { step([](session::ViewerNavigator& n) { return n.next(); }); });
    connect(a.mnuViewChainPrevious, &QAction::triggered, this,
            [this] { step([](session::ViewerNavigator& n) { return n.chainPrevious(); }); });
    connect(a.mnuViewChainNext, &QAction::triggered, this,
            [this] { step([](session::ViewerNavigator& n) { return n.chainNext(); }); });
    connect(a.mnuMsgNew, &QAction::triggered, this, [this] {
        if (const auto m = currentMessage())
            emit newMessageRequested(m->area, QString());
    });
    connect(a.mnuMsgReply, &QAction::triggered, this, [this] { reply(false); });
    connect(a.mnuMsgReplyToAll, &QAction::triggered, this, [this] { reply(true); });
    connect(a.mnuMsgForward, &QAction::triggered, this, &frmViewer::forward);
    connect(a.mnuMsgDelete, &QAction::triggered, this, &frmViewer::deleteShown);
    connect(a.mnuMsgMove, &QAction::triggered, this, &frmViewer::moveShown);
    connect(a.mnuMsgPrivate, &QAction::triggered, this, &frmViewer::togglePrivateShown);
    CommonWiring wiring{this, toolbar_, Window::Viewer, &services_.settings};
    wiring.customizeToolbar = [this] {
        ToolbarCustomizer::customize(toolbar_, actions_->toolbarButtons(), defaultToolbar_,
                                     services_.settings, settings::ViewerToolbar, this);
    };
    wiring.showSettings = services_.showSettings;
    wiring.showAbout = services_.showAbout;
    wiring.showReadme = services_.showReadme;
    connectCommonItems({a.mnuViewToolbar, a.mnuViewStatusbar, a.mnuViewToolbarText,
                        a.mnuToolsCustomizeToolbar, a.mnuToolsSettings, a.mnuHelpReadme,
                        a.mnuHelpAbout},
                       wiring);
}

// While the guard holds the event back nothing is saved; the placement is written only by a close
// that goes through.
void frmViewer::closeEvent(QCloseEvent* event) {
    if (closeGuard_.holdBack(event))
        return;
    savePlacement(*this, Window::Viewer, services_.settings);
    event->accept();
}

// Puts the navigator's answer for the current record into the widgets. It is called after moves
// and commands alike, so it must cope with a set that has no record left. When the read fails, the
// error is reported and the window keeps what it showed before.
void frmViewer::ShowMessage() {
    session::ShownMessage shown;
    try {
        shown = session::ViewerNavigator(services_.session).show();
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error);
        return;
    }
    ViewerActions& a = *actions_;
    // Set before the check for a message, so they are right even when the record is gone;
    // clearMessage leaves these three alone.
    a.mnuViewPrevious->setEnabled(shown.previous);
    a.mnuViewNext->setEnabled(shown.next);
    indexPanel_->setText(shown.position);
    if (!shown.message) {
        clearMessage();
        return;
    }
    const store::MessageRecord& m = *shown.message;
    setWindowTitle(shown.caption);
    reader_->showMessage(shown);

    const QString names[2] = {m.from, m.to};
    const bool addable[2] = {shown.addSender, shown.addRecipient};
    for (int i = 0; i < 2; ++i) {
        a.mnuAdd[i]->setText(menuCaption(names[i]));
        // The data holds the name as it is, without doubled "&", because this is what goes into
        // the contacts book; only the caption is escaped.
        a.mnuAdd[i]->setData(names[i]);
        a.mnuAdd[i]->setEnabled(addable[i]);
    }
    a.mnuFileSaveAttachments->setEnabled(shown.saveAttachments);
    a.mnuViewChainPrevious->setEnabled(shown.chainPrevious);
    a.mnuViewChainNext->setEnabled(shown.chainNext);
    a.mnuMsgPrivate->setChecked(shown.privateMark);
    areaPanel_->setText(shown.areaName);
    a.mnuMsgDelete->setEnabled(shown.deleteMessage);
    a.mnuMsgMove->setEnabled(shown.move);
    a.mnuMsgPrivate->setEnabled(shown.togglePrivate);
    // Writing is always offered; the editor checks the area.
    for (QAction* action :
         {a.mnuMsgNew, a.mnuMsgReply, a.mnuMsgReplyToAll, a.mnuMsgForward, a.mnuFileSaveAs,
          a.mnuFilePrint, a.mnuCopyAsTag, a.mnuEditFind, a.toolbarSave})
        action->setEnabled(true);
    a.mnuFileAddToContact->setEnabled(services_.contacts != nullptr);

    // The message is marked and announced before unreadLeft is asked, so the answer is counted
    // from this message, with the listeners already told. When markRead returns false or there is
    // no hook, the result is false and nothing is asked.
    const bool marked = reader_->markRead();
    emit messageShown(m.index);
    unreadLeft_ = marked && services_.unreadLeft && services_.unreadLeft();
    applyReadOnState();
}

void frmViewer::clearMessage() {
    // Nothing to show (the set has no current record or the message is gone): empty fields and
    // no command that needs a message.
    ViewerActions& a = *actions_;
    setWindowTitle(QStringLiteral("rilo"));
    reader_->clear();
    areaPanel_->clear();
    a.mnuMsgPrivate->setChecked(false);
    for (QAction* action :
         {a.mnuAdd[0], a.mnuAdd[1], a.mnuFileSaveAttachments, a.mnuViewChainPrevious,
          a.mnuViewChainNext, a.mnuMsgDelete, a.mnuMsgMove, a.mnuMsgPrivate, a.mnuMsgNew,
          a.mnuMsgReply, a.mnuMsgReplyToAll, a.mnuMsgForward, a.mnuFileSaveAs, a.mnuFilePrint,
          a.mnuCopyAsTag, a.mnuEditFind, a.toolbarSave})
        action->setEnabled(false);
    a.mnuFileAddToContact->setEnabled(false);
    unreadLeft_ = false;
    applyReadOnState();
}

// Gives nothing both when the set is empty and when the read fails. The failure has been reported
// by then, so callers simply stop.
std::optional<store::MessageRecord> frmViewer::currentMessage() {
    try {
        store::NavigationSet& set = services_.session.navigation();
        if (!set.hasCurrent())
            return std::nullopt;
        return services_.session.database().message(set.current());
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error);
        return std::nullopt;
    }
}

void frmViewer::step(const std::function<bool(session::ViewerNavigator&)>& move) {
    bool moved = false;
    try {
        // This navigator lives only for the move. ShowMessage builds its own, so the new position
        // is carried by the session's navigation set and not by this object.
        session::ViewerNavigator navigator(services_.session);
        moved = move(navigator);
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error);
        return;
    }
    // A chain search that finds nothing leaves the viewer as it is.
    if (moved)
        ShowMessage();
}

void frmViewer::readOn() {
    // pageDown returns false when it could not page any further, and only then does the same key
    // go on to the next unread message.
    if (!reader_->pageDown())
        readOnTo(true);
}

void frmViewer::readOnTo(bool forward) {
    // The main window moves the list, the tree and the navigation set; the viewer shows the
    // set's new current record.
    if (services_.readOn && services_.readOn(forward))
        ShowMessage();
}

void frmViewer::applyReadOnState() {
    ViewerActions& a = *actions_;
    const QScrollBar* bar = reader_->body()->verticalScrollBar();
    // With the bar at 0 of 40 there is more to page through, so reading on is enabled even with no
    // unread message left. At 40 of 40, or 0 of 0 for a short text, it depends on unreadLeft_
    // alone.
    const bool more = reader_->message() && bar->value() < bar->maximum();
    a.mnuViewReadOn->setEnabled(more || unreadLeft_);
    a.mnuViewNextUnread->setEnabled(unreadLeft_);
    a.mnuViewPreviousUnread->setEnabled(unreadLeft_);
}

// The addressing comes from the stored record but the body from the reader, so the answer quotes
// the text as it is shown.
void frmViewer::reply(bool toAll) {
    const auto m = currentMessage();
    if (!m)
        return;
    emit replyRequested(m->subj, toAll ? store::kEverybody : m->from, m->to, reader_->shownBody(),
                        m->area, m->nbr);
}

void frmViewer::forward() {
    if (const auto m = currentMessage())
        emit forwardRequested(m->from, m->to, m->subj, reader_->shownBody());
}

void frmViewer::deleteShown() {
    const auto m = currentMessage();
    if (!m)
        return;
    try {
        if (session::MessageCommands(services_.session.database()).deleteMessage(m->index) ==
            session::MessageCommands::Deletion::HereOnly)
            emit deletedHereOnly();
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error, QStringLiteral("Viestiä ei voitu poistaa"));
    }
    // Reached after a failed delete too, so the viewer then shows what is really stored and
    // listeners refresh in either case.
    ShowMessage();
    emit messageChanged();
}

void frmViewer::moveShown() {
    const auto m = currentMessage();
    if (!m || !services_.chooseMoveTarget)
        return;
    try {
        session::MessageCommands commands(services_.session.database());
        // The record was copied before the chooser opens, so m->index still names the same message
        // when the user has answered.
        const QString tag = services_.chooseMoveTarget(this, services_.session.record().bbsName,
                                                       commands.areasByName());
        // "area12" gives "12" and so target 12. "BBS", "CANCEL" or an "area" without a number
        // returns at once, with no redraw and no messageChanged.
        if (!tag.startsWith(QStringLiteral("area")))
            return;
        bool ok = false;
        const int target = tag.mid(4).toInt(&ok);
        if (!ok)
            return;
        commands.moveMessage(m->index, target);
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error, QStringLiteral("Viestiä ei voitu siirtää"));
    }
    ShowMessage();
    emit messageChanged();
}

void frmViewer::togglePrivateShown() {
    const auto m = currentMessage();
    if (!m) {
        // The click has already flipped the item's check mark, so the view is refreshed even when
        // there is no record to change.
        ShowMessage();
        return;
    }
    try {
        session::MessageCommands(services_.session.database()).togglePrivate(m->index);
    } catch (const store::DatabaseError& error) {
        reportDatabaseError(error, QStringLiteral("Viestin yksityisyyttä ei voitu muuttaa"));
    }
    // Showing again also puts the check mark back where the stored state says.
    ShowMessage();
    emit messageChanged();
}

// The default text suits the plain reads, which pass no text of their own; the commands that
// change a message say what failed.
void frmViewer::reportDatabaseError(const store::DatabaseError& error, const QString& failed) {
    dialogs_->databaseError(failed.isEmpty() ? QStringLiteral("Viestiä ei voitu lukea") : failed,
                            error);
}

} // namespace rilo::ui
