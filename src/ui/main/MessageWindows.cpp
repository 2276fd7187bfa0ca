/*
 * Opens, reuses and closes the windows that work on the main window's open session. Requests
 * arrive as signals from the main window, the viewer and the editors; replies and forwards are
 * turned into drafts by the starter and all editors come from openEditor. Windows are held in
 * QPointers, so one that deletes itself reads as null and is built anew on the next request. The
 * viewer, the editors, the search window and the contacts window are handed a reference to the
 * session when built, so closeAll has to succeed before that session goes away.
 */
#include "ui/main/MessageWindows.h"

#include "session/FolderListing.h"
#include "session/HitNavigator.h"
#include "session/OpenSession.h"
#include "store/Database.h"
#include "store/TextHelpers.h"
#include "ui/editor/frmEditor.h"
#include "ui/main/FolderTree.h"
#include "ui/main/frmMain.h"
#include "ui/viewer/frmViewer.h"

#include <QTreeWidget>

#include <utility>

namespace rilo::ui {

// The members are built in the order the class declares them: services_ takes over the argument
// first, then the expander reads from services_, and the starter takes the expander. Moving a
// declaration in the class would break this chain.
MessageWindows::MessageWindows(frmMain& main, MessageWindowServices services)
    : QObject(&main)
    , main_(main)
    , services_(std::move(services))
    , expander_(services_.settings, services_.clock)
    , starter_(services_.settings, expander_) {
    connect(&main_, &frmMain::newMessageRequested, this,
            [this](int area, const QString& recipient) { NewMessage(area, recipient); });
    connect(&main_, &frmMain::replyRequested, this,
            [this](qint64 index, bool toAll) { ReplyToMessage(index, toAll); });
    connect(&main_, &frmMain::forwardRequested, this,
            [this](qint64 index) { ForwardMessage(index); });
    connect(&main_, &frmMain::editOutboxRequested, this,
            [this](qint64 index) { EditOutboxMessage(index); });
    // The default empty word list is passed here, so a message opened from the list replaces any
    // words an earlier search hit had marked.
    connect(&main_, &frmMain::showMessageRequested, this, [this] { showCurrentMessage(); });
    connect(&main_, &frmMain::navigationChanged, this, &MessageWindows::followNavigation);
    // Only a viewer already on screen follows; reading on in the main window does not open one.
    connect(&main_, &frmMain::readingMoved, this, [this] {
        if (viewer_ && viewer_->isVisible())
            viewer_->ShowMessage();
    });
    connect(&main_, &frmMain::findMessageRequested, this, [this] { FindMessage(); });
    connect(&main_, &frmMain::contactsRequested, this, &MessageWindows::showContacts);
    // A text node of the tree shows its text, whether clicked or reached by the keyboard.
    auto showText = [this](QTreeWidgetItem* node) {
        if (const std::optional<qint64> id = nodePacketText(node))
            showPacketText(*id);
    };
    connect(main_.folderTree(), &QTreeWidget::itemClicked, this, showText);
    // Without a previous node the tree is only getting its first current item, which should not
    // open a window by itself. A mouse click on another node can reach showText through both
    // signals; the second call just fills the same window again.
    connect(main_.folderTree(), &QTreeWidget::currentItemChanged, this,
            [showText](QTreeWidgetItem* node, QTreeWidgetItem* previous) {
                if (previous)
                    showText(node);
            });
    // The main window gets closeAll's answer back: false means a window refused to close and the
    // session is still in use.
    main_.setSessionWindowsCloser([this] { return closeAll(); });
}

// This body runs before the members are destroyed, so the editors are gone before speller_ and
// expander_, which they use. Deleting skips the close step, so no window is asked whether it may
// close.
MessageWindows::~MessageWindows() {
    // The windows refer to the session the main window owns; none may outlive it.
    delete findWindow_.data();
    delete viewer_.data();
    delete packetText_.data();
    delete contacts_.data();
    for (const QPointer<frmEditor>& editor : std::as_const(editors_))
        delete editor.data();
}

// Editors that have deleted themselves leave null entries in editors_; those are skipped, so
// callers get live windows only.
QList<frmEditor*> MessageWindows::editors() const {
    QList<frmEditor*> open;
    for (const QPointer<frmEditor>& editor : editors_) {
        if (editor)
            open.append(editor.data());
    }
    return open;
}

// Stops at the first refusal and does not undo what is already closed. With three editors where
// the second refuses, the first is gone, while the third, the search window and the viewer stay
// untouched. The loop runs over the copy made by editors(), so deleting an editor does not disturb
// it.
bool MessageWindows::closeAll() {
    for (frmEditor* editor : editors()) {
        if (!editor->close())
            return false;
        // Closed windows delete themselves later; the session they refer to may go sooner.
        delete editor;
    }
    editors_.clear();
    if (findWindow_) {
        // Closing stops a running search.
        findWindow_->close();
        delete findWindow_.data();
    }
    // A refusal here comes after the editors and the search window have gone, but leaves the
    // packet text and contacts windows open.
    if (viewer_) {
        // A viewer waiting for its decoder stays until the decoder has ended.
        if (!viewer_->close())
            return false;
        delete viewer_.data();
    }
    delete packetText_.data();
    // The contacts window lists the persons of the session's mail system.
    if (contacts_) {
        contacts_->close();
        delete contacts_.data();
    }
    return true;
}

// Without an open session, or when no text has this id, nothing happens; a database error is
// reported in a dialog. One window serves all texts, so a later text replaces the one shown
// before.
void MessageWindows::showPacketText(qint64 id) {
    session::OpenSession* session = main_.openSession();
    if (!session)
        return;
    std::optional<store::PacketText> text;
    try {
        text = store::PacketText::load(session->database().database(), id);
    } catch (const store::DatabaseError& error) {
        services_.dialogs.databaseError(QStringLiteral("Tiedotetta ei voitu lukea"), error);
        return;
    }
    if (!text)
        return;
    if (!packetText_)
        packetText_ = new frmPacketText({services_.settings, services_.dialogs});
    packetText_->showText(*text, session->record().bbsName);
    packetText_->show();
    packetText_->raise();
    packetText_->activateWindow();
}

// The viewer is built and connected once and then reused. Connecting inside the creation block
// matters: doing it on each call would make one signal run its handler several times.
void MessageWindows::showCurrentMessage(const QStringList& markedWords) {
    session::OpenSession* session = main_.openSession();
    if (!session)
        return;
    if (!viewer_) {
        // The viewer keeps working on the session given here, even if the main window's pointer
        // changes, which is why closeAll deletes it.
        ViewerServices services{*session, services_.settings, services_.dialogs};
        services.chooseMoveTarget = services_.chooseMoveTarget;
        services.showSettings = services_.showSettings;
        services.showAbout = services_.showAbout;
        services.showReadme = [this] { showReadme(); };
        services.contacts = main_.contacts();
        services.processRunner = services_.processRunner;
        // Reading on from the viewer goes through the main window, so the list's selection and the
        // viewer's message move together.
        services.readOn = [this](bool forward) { return main_.readOn(forward); };
        services.unreadLeft = [this] { return main_.unreadLeft(); };
        viewer_ = new frmViewer(std::move(services));
        connect(viewer_, &frmViewer::contactsRequested, this, &MessageWindows::showContacts);
        connect(viewer_, &frmViewer::contactAdded, this, &MessageWindows::refreshContacts);
        connect(viewer_, &frmViewer::newMessageRequested, this,
                [this](int area, const QString& recipient) { NewMessage(area, recipient); });
        connect(viewer_, &frmViewer::replyRequested, this, &MessageWindows::replyFromViewer);
        connect(viewer_, &frmViewer::forwardRequested, this, &MessageWindows::forwardText);
        // Changes made in the viewer are reported straight to the main window, which keeps its
        // outbox state and folder counts in step.
        connect(viewer_, &frmViewer::messageChanged, &main_, &frmMain::RefreshOutboxState);
        connect(viewer_, &frmViewer::messageChanged, &main_, &frmMain::refreshFolderCounts);
        connect(viewer_, &frmViewer::messageRead, &main_, &frmMain::messageRead);
        connect(viewer_, &frmViewer::deletedHereOnly, &main_, &frmMain::deletedHereOnly);
        connect(viewer_, &frmViewer::messageShown, &main_, &frmMain::followViewer);
    }
    // The words are handed over on each call, an empty list included, and before ShowMessage puts
    // up the text.
    viewer_->highlightWords(markedWords);
    viewer_->show();
    viewer_->raise();
    viewer_->activateWindow();
    viewer_->ShowMessage();
}

// Returns null without an open session. Otherwise the same window is brought forward until the
// user closes it.
frmFindMsg* MessageWindows::FindMessage() {
    session::OpenSession* session = main_.openSession();
    if (!session)
        return nullptr;
    if (!findWindow_) {
        findWindow_ = new frmFindMsg(*session, services_.dialogs, services_.clock);
        // Closing deletes the window, which turns findWindow_ null, so the next request starts
        // with a fresh search window.
        findWindow_->setAttribute(Qt::WA_DeleteOnClose);
        // The words are asked for when a hit is chosen, so they belong to the search window's
        // state at that moment.
        connect(findWindow_, &frmFindMsg::showMessageRequested, this,
                [this](qint64 index) { showSearchHit(index, findWindow_->foundWords()); });
    }
    findWindow_->show();
    findWindow_->raise();
    findWindow_->activateWindow();
    return findWindow_;
}

// Works in two steps: positionOn moves the session's navigation to the hit, using the sort order
// the folder listing gives, and showCurrentMessage then shows whatever the navigation stands on.
// If the first step fails, the user is told and the viewer is left alone, since it would otherwise
// show some other message.
void MessageWindows::showSearchHit(qint64 index, const QStringList& foundWords) {
    session::OpenSession* session = main_.openSession();
    if (!session)
        return;
    try {
        const session::SortOrder order =
            session::FolderListing(*session, services_.settings).sortOrder();
        if (!session::HitNavigator::positionOn(*session, order, index)) {
            services_.dialogs.message(QStringLiteral("Viesti ei ole enää saapuneissa viesteissä."),
                                      store::Dialogs::Icon::Exclamation);
            return;
        }
    } catch (const store::DatabaseError& error) {
        services_.dialogs.databaseError(QStringLiteral("Viestiä ei voitu lukea"), error);
        return;
    }
    showCurrentMessage(foundWords);
}

void MessageWindows::followNavigation(const session::Listing& listing) {
    if (!viewer_)
        return;
    if (listing.navigationEmpty) {
        viewer_->close();
        delete viewer_.data();
        return;
    }
    // A listing that neither names a message for the viewer nor replaces the navigation leaves the
    // shown message as it is. A hidden viewer is skipped too; showCurrentMessage loads the message
    // when it is shown again.
    if (viewer_->isVisible() && (listing.viewerKey || listing.navigationReplaced))
        viewer_->ShowMessage();
}

// The one place where editors are made, so each gets the same services and connections. A null
// draft leaves the editor unfilled, for EditOutboxMessage to load a stored message into it.
// Returns null without an open session.
frmEditor* MessageWindows::openEditor(const compose::MessageDraft* draft) {
    session::OpenSession* session = main_.openSession();
    if (!session)
        return nullptr;
    EditorServices services{*session,
                            services_.settings,
                            services_.dialogs,
                            main_.contacts(),
                            services_.clock,
                            expander_,
                            [this] { main_.RefreshOutboxState(); },
                            services_.showSettings,
                            services_.showAbout,
                            [this] { showReadme(); }};
    services.runRecipientPicker = services_.runRecipientPicker;
    services.processRunner = services_.processRunner;
    // The checker is made once and then shared by all later editors, across sessions too. Editors
    // get a plain pointer, and ownership stays here.
    if (!speller_)
        speller_ = std::make_unique<compose::SpellChecker>(services_.folders.wordListFile());
    services.speller = speller_.get();
    auto* editor = new frmEditor(std::move(services));
    // Editors closed since the last call have left null pointers behind; dropping them here keeps
    // the list from growing.
    editors_.removeAll(nullptr);
    editors_.append(editor);
    connect(editor, &frmEditor::newMessageRequested, this,
            [this](int area, const QString& recipient) { NewMessage(area, recipient); });
    connect(editor, &frmEditor::forwardRequested, this, &MessageWindows::forwardText);
    connect(editor, &frmEditor::contactAdded, this, &MessageWindows::refreshContacts);
    if (draft)
        editor->load(*draft);
    return editor;
}

frmEditor* MessageWindows::NewMessage(int area, const QString& recipient) {
    const compose::MessageDraft draft = starter_.NewMessage(area, recipient);
    return openEditor(&draft);
}

// Reads the stored message and hands its fields to the same path the viewer uses. For a message
// from A to B, a plain reply goes to A and a reply to all goes to kEverybody; B is passed as
// answeredTo in both cases. Returns null if the message no longer exists or cannot be read.
frmEditor* MessageWindows::ReplyToMessage(qint64 index, bool toAll) {
    session::OpenSession* session = main_.openSession();
    if (!session)
        return nullptr;
    try {
        const std::optional<store::MessageRecord> message = session->database().message(index);
        if (!message)
            return nullptr;
        return replyFromViewer(message->subj, toAll ? store::kEverybody : message->from,
                               message->to, message->body, message->area, message->nbr);
    } catch (const store::DatabaseError& error) {
        services_.dialogs.databaseError(QStringLiteral("Viestiä ei voitu lukea"), error);
        return nullptr;
    }
}

// Takes the message as separate fields, because the viewer's signal already carries them and no
// database read is needed. The session is looked up for its record, which the starter needs for
// the draft.
frmEditor* MessageWindows::replyFromViewer(const QString& subject, const QString& recipient,
                                           const QString& answeredTo, const QString& body, int area,
                                           int number) {
    session::OpenSession* session = main_.openSession();
    if (!session)
        return nullptr;
    const compose::MessageDraft draft = starter_.ReplyToMessage(
        subject, recipient, answeredTo, body, area, number, session->record());
    return openEditor(&draft);
}

// Loads the stored message and passes it to forwardText, so forwarding from the list and from a
// window builds the draft in the same way.
frmEditor* MessageWindows::ForwardMessage(qint64 index) {
    session::OpenSession* session = main_.openSession();
    if (!session)
        return nullptr;
    try {
        const std::optional<store::MessageRecord> message = session->database().message(index);
        if (!message)
            return nullptr;
        return forwardText(message->from, message->to, message->subj, message->body);
    } catch (const store::DatabaseError& error) {
        services_.dialogs.databaseError(QStringLiteral("Viestiä ei voitu lukea"), error);
        return nullptr;
    }
}

// The session's areas go to the starter along with the text, so the draft can't be built without
// an open session.
frmEditor* MessageWindows::forwardText(const QString& sender, const QString& recipient,
                                       const QString& subject, const QString& body) {
    session::OpenSession* session = main_.openSession();
    if (!session)
        return nullptr;
    const compose::MessageDraft draft =
        starter_.ForwardMessage(sender, recipient, subject, body, session->areas());
    return openEditor(&draft);
}

// The editor has to exist before it can load the outbox message. If loading fails it is deleted at
// once, and its entry in editors_ turns null until the next openEditor removes it.
frmEditor* MessageWindows::EditOutboxMessage(qint64 index) {
    frmEditor* editor = openEditor(nullptr);
    if (!editor)
        return nullptr;
    if (!editor->EditOutboxMessage(index)) {
        delete editor;
        return nullptr;
    }
    return editor;
}

// Needs both a session and a contacts database; if either is missing, nothing opens.
void MessageWindows::showContacts() {
    session::OpenSession* session = main_.openSession();
    store::ContactsDatabase* book = main_.contacts();
    if (!session || !book)
        return;
    if (!contacts_) {
        ContactsServices services{*book, *session, services_.settings, services_.dialogs};
        services.newMessage = [this](int area, const QString& recipient) {
            NewMessage(area, recipient);
        };
        services.showAbout = services_.showAbout;
        services.showReadme = [this] { showReadme(); };
        services.runEntry = services_.runContactEntry;
        contacts_ = new frmContacts(std::move(services), frmContacts::Mode::Browse);
        // Closing deletes the window and turns contacts_ null, which refreshContacts relies on to
        // tell whether there is anything to update.
        contacts_->setAttribute(Qt::WA_DeleteOnClose);
    }
    contacts_->show();
    contacts_->raise();
    contacts_->activateWindow();
}

void MessageWindows::refreshContacts() {
    if (contacts_)
        contacts_->UpdateContacts();
}

void MessageWindows::showReadme() {
    // The callback is optional, and calling an empty std::function would throw.
    if (services_.openDocument)
        services_.openDocument(services_.folders.readMeFile());
}

} // namespace rilo::ui
