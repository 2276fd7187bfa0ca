#pragma once

#include "import/MessageTally.h"
#include "session/FolderListing.h"
#include "session/NodeKind.h"
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/ContactsDatabase.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SettingsStore.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace rilo::session {
class OpenSession;
}

namespace rilo::importer {
class ZipReadAhead;
struct OpenPacketOptions;
struct OpenPacketResult;
} // namespace rilo::importer

namespace rilo::transfer {
class SecretStore;
}

namespace rilo::ui {

class ImportNotesButton;
class ListArrangement;
class MainActions;
class MessageListModel;
class MessageListPane;
class MessageListView;
class ReadingController;
class ReadingPane;
class frmMain;

// What the main window needs from outside: side effects and the windows it opens that are not
// its own. Tests replace the hooks with scripted answers.
struct MainWindowServices {
    store::AppFolders& folders;
    store::SettingsStore& settings;
    store::Dialogs& dialogs;
    store::ProcessRunner& runner;
    const store::Clock& clock;
    // The packet named on the command line, read ahead while the window is built; may be null.
    importer::ZipReadAhead* readAhead = nullptr;

    // The settings dialog (first start and Tools > Settings).
    std::function<void(QWidget* parent)> showSettings = {};
    // The welcome window; it calls back openSession, openPacket or newEmptySession.
    std::function<void(frmMain& window)> showWelcome = {};
    // The move dialog: returns its tag ("BBS", "area" + number or "CANCEL").
    std::function<QString(QWidget* parent, const QString& bbsName,
                          const QList<store::AreaRecord>& areasByName)>
        chooseMoveTarget = {};
    // The about window (modal).
    std::function<void(QWidget* parent)> showAbout = {};
    // The session properties dialog (modal), for the open session. Returns the packet to read
    // the session again from and the character set to read it in, when the user chose so.
    std::function<std::optional<std::pair<QString, int>>(QWidget* parent,
                                                         session::OpenSession& session)>
        showProperties = {};
    // Hands a file to the user's text editor.
    std::function<void(const QString& path)> openDocument = {};
    // The keyring for FTP passwords; null means the desktop's own.
    transfer::SecretStore* secrets = nullptr;
    // Picks the mail system to fetch for when no session is open; nullopt when cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QStringList& systems)>
        chooseMailSystem = {};
    // How long the reading pane shows a message before marking it read, in milliseconds; 0
    // marks it at once.
    int markReadDelay = 1000;
};

// The main window: the folder tree of the open session beside the message list, with the
// menus and toolbar from which every other window is reached. The work itself happens in the
// core (opening packets, listing, message commands, reply packets); this class wires it to the
// widgets.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(MainWindowServices services, QWidget* parent = nullptr);
    ~frmMain() override;

    // Restores placement and bars, opens the contacts book, and then either opens startPath (a
    // packet or a .dks session), or runs the first-start settings, the automatic opening of new
    // packets and the welcome window.
    void startUp(const QString& startPath = {});

    // Opens a saved session and shows it. False (with a message to the user) when the file
    // cannot be opened; the session shown before stays.
    bool BuildFolderTree(const QString& sessionPath);
    // Imports a packet into a new session and shows it.
    bool openPacket(const QString& packetPath);
    // Starts an empty session for a known mail system.
    bool newEmptySession(const QString& bbsName);
    // Reads the open session again from its packet in another character set (Session.Charset),
    // keeping everything done in it, and shows it. The session windows are closed first; when
    // the packet cannot be read the session stays as it was.
    bool rereadSession(const QString& packetPath, int charset);
    // The settings were stored: an open QWK session follows its mail system's character set,
    // so that its replies go out in it, and the user is asked whether to read it again.
    void followSystemCharset();
    bool openSession(const QString& sessionPath) { return BuildFolderTree(sessionPath); }
    // A .dks session or a packet, as named on the command line or handed over by a later start.
    bool openFile(const QString& path);

    // Lists the messages of a tree node.
    void FolderClick(QTreeWidgetItem* node);
    // Keeps the toolbar in step with the menu items.
    void UpdateMainForm();
    // Counts afresh (which also enables saving the reply packet when the outbox or a pending
    // decision has work) and lists the outbox again when it is shown.
    void RefreshOutboxState();
    void saveReplyPacket();
    // "Hae ja lähetä posti": sends the waiting reply packet and fetches and opens the new packet
    // of the open session's mail system (or of one the user picks) over FTP.
    void fetchAndSendMail();
    // Shows the tree's message counts afresh (after a delete, move, mark or reading) and enables
    // saving the reply packet when there is anything to save.
    void refreshFolderCounts();
    // The viewer showed a message and marked it read: the list row and the counts follow.
    void messageRead(qint64 index);
    // A message was deleted from this session only (a QWK system takes no deletes): the status
    // bar says so, once per session.
    void deletedHereOnly();
    // The viewer moved to the message index: the list selects its row when it shows it.
    void followViewer(qint64 index);
    // Reading on: selects the next (previous) unread message after the list's current one,
    // listing another area of the tree when the shown list has none left, and positions the
    // navigation set on it. False, with nothing moved, when no unread message is left.
    bool readOn(bool forward);
    // Whether readOn finds a message to go to.
    bool unreadLeft();

    // Closes the windows that work on the open session (viewer, editors) before another session
    // replaces it; returns false when one of them stays open (its save question was cancelled).
    void setSessionWindowsCloser(std::function<bool()> closer) {
        closeSessionWindows_ = std::move(closer);
    }

    session::OpenSession* openSession() const { return session_.get(); }
    store::ContactsDatabase* contacts() const { return contacts_.get(); }
    MainActions& actions() const { return *actions_; }
    QTreeWidget* folderTree() const { return tvFolders_; }
    QTreeView* messageList() const;
    MessageListModel* listModel() const { return model_; }
    MessageListView* messageListView() const { return lvMessages_; }
    ReadingPane* readingPane() const { return pane_; }
    int LastFolder() const;

signals:
    // The composer and the viewer are separate windows; these ask for them.
    void newMessageRequested(int area, const QString& recipient);
    void replyRequested(qint64 index, bool toAll);
    void forwardRequested(qint64 index);
    void editOutboxRequested(qint64 index);
    void showMessageRequested(qint64 index);
    // Tools > Etsi viesti: the search window works beside the viewer.
    void findMessageRequested();
    // Tools > Osoitteisto.
    void contactsRequested();
    // The navigation set was rebuilt or moved (the viewer follows it).
    void navigationChanged(const session::Listing& listing);
    // Reading on in this window moved the navigation set (a shown viewer follows).
    void readingMoved();
    void sessionOpened();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createWidgets();
    void connectCommands();
    void restorePlacement();
    void savePlacement();
    void setSessionState(bool open);
    void applyCommandState(const session::CommandState& state);
    // Commands on the list's current message need a selected row.
    void applySelectionState();
    // The tree's remembered width, or when none the width its labels need, up to a third of
    // the window.
    void sizeFolderTree();
    // The list read again as threads or flat, as the View menu now says.
    void showThreads();
    // "]" and "[" follow the list's current row.
    void applyThreadState();
    void autoOpenPackets(bool* opened);
    // Closes the session's windows and lets go of its file; false when a window stays open.
    bool releaseSession();
    // Opens a packet with the progress window over this one.
    importer::OpenPacketResult runPacketOpener(const QString& packetPath,
                                               const importer::OpenPacketOptions& options,
                                               importer::ZipReadAhead* readAhead);

    session::NodeKind selectedKind() const;
    QString selectedText() const;
    QList<qint64> selectedKeys() const;
    QList<int> selectedRows() const;
    qint64 currentKey() const;
    void refreshAfterChange();

    void openCurrent();
    void deleteSelected();
    void moveSelected();
    void togglePrivateSelected();
    void markSelected(bool read);
    void newMessage();
    void showPopup(const QPoint& position);
    // Keeps the import's notes for "Tuonnin huomautukset" and tells of them in the status bar.
    void showImportNotes(const QString& packetName, const QStringList& notes);

    MainWindowServices services_;
    std::function<bool()> closeSessionWindows_;
    std::unique_ptr<MainActions> actions_;
    std::unique_ptr<session::OpenSession> session_;
    // Figures of a session just imported, for its first count.
    std::optional<importer::MessageTally> importedCounts_;
    std::unique_ptr<store::ContactsDatabase> contacts_;
    QToolBar* toolbar_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTreeWidget* tvFolders_ = nullptr;
    MessageListPane* listPane_ = nullptr;
    MessageListView* lvMessages_ = nullptr;
    MessageListModel* model_ = nullptr;
    // The list and the reading pane, one above (or beside) the other.
    QSplitter* readingSplitter_ = nullptr;
    ReadingPane* pane_ = nullptr;
    ReadingController* reading_ = nullptr;
    ListArrangement* arrangement_ = nullptr;
    // The node the list shows, by its tree key: listing it again keeps the filter and the
    // column widths, listing another fits the columns to it and clears the filter.
    QString listedNode_;
    QLabel* status_ = nullptr;
    QMenu* popup_ = nullptr;
    ImportNotesButton* notesButton_ = nullptr;
    // What the listed node enables, before the selection rule.
    session::CommandState nodeCommands_;
    // The toolbar's buttons in the order the program ships them.
    QStringList defaultToolbar_;
    // The user dragged the tree's edge in this run: its width is stored on closing.
    bool treeWidthDragged_ = false;
    // A delete that stays in the session was explained in the status bar for this session.
    bool deleteHereOnlyTold_ = false;
};

} // namespace rilo::ui
