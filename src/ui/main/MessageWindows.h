#pragma once

#include "compose/FormatCodeExpander.h"
#include "compose/MessageDraft.h"
#include "compose/MessageStarter.h"
#include "compose/SpellChecker.h"
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SessionRecords.h"
#include "store/SettingsStore.h"
#include "ui/contacts/frmContacts.h"
#include "ui/editor/frmEditor.h"
#include "ui/search/frmFindMsg.h"
#include "ui/viewer/frmPacketText.h"
#include "ui/viewer/frmViewer.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace rilo::session {
struct Listing;
}

namespace rilo::ui {

class frmMain;

// What the viewer and the editors need from outside besides the main window.
struct MessageWindowServices {
    const store::AppFolders& folders;
    store::SettingsStore& settings;
    store::Dialogs& dialogs;
    const store::Clock& clock;
    std::function<void(QWidget* parent)> showSettings = {};
    std::function<void(QWidget* parent)> showAbout = {};
    std::function<QString(QWidget* parent, const QString& bbsName,
                          const QList<store::AreaRecord>& areasByName)>
        chooseMoveTarget = {};
    std::function<void(const QString& path)> openDocument = {};
    // The editors' recipient picker and the contacts window's entry dialog; tests script them.
    std::function<void(frmContacts& picker)> runRecipientPicker = {};
    std::function<void(frmContactEntry& dialog)> runContactEntry = {};
    // Runs the viewer's and the editors' outside programs (UU coders); each window's own when
    // null.
    store::ProcessRunner* processRunner = nullptr;
};

// Keeps the one viewer, the open editors and the search window of the session shown in the main
// window: opens them for the main window's, the viewer's and the editors' own requests (show,
// new, reply, reply to all, forward, edit an outbox message, find), keeps the viewer on the
// navigation set, shows search hits in it, and closes them all before another session takes
// the place of this one.
class MessageWindows : public QObject {
    Q_OBJECT

public:
    MessageWindows(frmMain& main, MessageWindowServices services);
    ~MessageWindows() override;

    // Closes the viewer and every editor (each editor may ask about saving); false when an
    // editor stays open.
    bool closeAll();

    frmViewer* viewer() const { return viewer_; }
    frmPacketText* packetTextWindow() const { return packetText_; }
    frmFindMsg* findWindow() const { return findWindow_; }
    frmContacts* contactsWindow() const { return contacts_; }
    QList<frmEditor*> editors() const;

    // The four ways of starting a message; each opens a new editor window.
    frmEditor* NewMessage(int area, const QString& recipient);
    frmEditor* ReplyToMessage(qint64 index, bool toAll);
    frmEditor* ForwardMessage(qint64 index);
    frmEditor* EditOutboxMessage(qint64 index);
    // Shows the navigation set's current record in the viewer, creating it when needed, with
    // these words marked in its text.
    void showCurrentMessage(const QStringList& markedWords = {});
    // Opens the search window, or brings the open one to the front.
    frmFindMsg* FindMessage();
    // Shows a search hit in the viewer (see session::HitNavigator), with the words the search
    // looked for marked in its text.
    void showSearchHit(qint64 index, const QStringList& foundWords = {});
    // Shows the contacts window in browse mode, creating it when needed.
    void showContacts();
    // Shows a text the packet brought (PacketText id) in its own window.
    void showPacketText(qint64 id);

private:
    void followNavigation(const session::Listing& listing);
    frmEditor* openEditor(const compose::MessageDraft* draft);
    void connectComposeRequests(QObject* window);
    frmEditor* replyFromViewer(const QString& subject, const QString& recipient,
                               const QString& answeredTo, const QString& body, int area,
                               int number);
    frmEditor* forwardText(const QString& sender, const QString& recipient, const QString& subject,
                           const QString& body);
    void showReadme();
    // A person was added elsewhere: an open contacts window shows it.
    void refreshContacts();

    frmMain& main_;
    MessageWindowServices services_;
    compose::FormatCodeExpander expander_;
    compose::MessageStarter starter_;
    // Loaded with the first editor window: reading the dictionary takes a moment.
    std::unique_ptr<compose::SpellChecker> speller_;
    QPointer<frmViewer> viewer_;
    QPointer<frmPacketText> packetText_;
    QPointer<frmFindMsg> findWindow_;
    QPointer<frmContacts> contacts_;
    QList<QPointer<frmEditor>> editors_;
};

} // namespace rilo::ui
