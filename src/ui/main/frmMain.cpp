/*
 * Holds the open session and ties the folder tree, message list, reading pane and menu actions to
 * it. A packet passes through releaseSession, runPacketOpener and BuildFolderTree, while a session
 * file goes straight to BuildFolderTree; from there FolderClick fills the list for a node and
 * brings commands, reading pane and status text in line. Commands write through the session's
 * database and then refresh the list, the counts or both. session_ is null while nothing is open,
 * and the list and pane must let go of a session before it is destroyed.
 */
#include "frmMain.h"

#include "FetchMailWindow.h"
#include "FolderTree.h"
#include "ImportNotesButton.h"
#include "ListArrangement.h"
#include "MainActions.h"
#include "MessageListModel.h"
#include "MessageListPane.h"
#include "MessageListView.h"
#include "MessagePopup.h"
#include "ReadingController.h"
#include "ReadingPane.h"
#include "frmProgress.h"
#include "import/EmptySession.h"
#include "import/PacketFiles.h"
#include "import/PacketOpener.h"
#include "reply/ReplyPacketBuilder.h"
#include "session/FolderCounts.h"
#include "session/FolderListing.h"
#include "session/MessageCommands.h"
#include "session/OpenSession.h"
#include "session/SelectionCommands.h"
#include "store/ReplyJournal.h"
#include "store/SettingsCatalog.h"
#include "store/WindowSettings.h"
#include "ui/session/CharsetReread.h"
#include "ui/shared/CommonCommands.h"
#include "ui/shared/ToolbarCustomizer.h"
#include "ui/shared/ToolbarLayout.h"
#include "ui/shared/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace rilo::ui {

namespace settings = store::settings;
using session::NodeKind;

namespace {

QString mailSystemCaption(const QString& bbsName) {
    return bbsName + QStringLiteral(" - rilo");
}

} // namespace

frmMain::frmMain(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent)
    , services_(std::move(services)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("rilo"));
    // The actions come first, since createWidgets fills the toolbar from them and connectCommands
    // wires both. contacts_ is still null here; startUp sets the session state again once it has
    // tried the contacts file.
    actions_ = std::make_unique<MainActions>(this);
    createWidgets();
    connectCommands();
    setSessionState(false);
}

frmMain::~frmMain() = default;

QTreeView* frmMain::messageList() const {
    return lvMessages_;
}

int frmMain::LastFolder() const {
    return session_ ? session_->lastFolder() : 0;
}

void frmMain::createWidgets() {
    toolbar_ = addToolBar(QStringLiteral("Työkalurivi"));
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolbarEntry& entry : actions_->toolbarEntries())
        toolbar_->addAction(entry.action);
    // Taken before startUp restores a saved layout, so that the customizer is given the program's
    // own button order as the default.
    defaultToolbar_ = ToolbarLayout::keys(toolbar_, actions_->toolbarButtons());

    splitter_ = new QSplitter(this);
    tvFolders_ = new QTreeWidget(splitter_);
    tvFolders_->setObjectName(QStringLiteral("tvFolders"));
    tvFolders_->setHeaderHidden(true);
    // Names with their counts are shown whole; a narrow tree scrolls sideways.
    tvFolders_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvFolders_->header()->setStretchLastSection(false);
    readingSplitter_ = new QSplitter(Qt::Vertical, splitter_);
    readingSplitter_->setObjectName(QStringLiteral("ReadingSplitter"));
    readingSplitter_->setChildrenCollapsible(false);
    listPane_ = new MessageListPane(services_.clock, readingSplitter_);
    lvMessages_ = listPane_->view();
    model_ = lvMessages_->listModel();
    ReadingPaneServices paneServices{services_.settings, services_.dialogs, &services_.runner};
    paneServices.markReadDelay = services_.markReadDelay;
    pane_ = new ReadingPane(std::move(paneServices), readingSplitter_);
    readingSplitter_->addWidget(listPane_);
    readingSplitter_->addWidget(pane_);
    readingSplitter_->setStretchFactor(0, 2);
    readingSplitter_->setStretchFactor(1, 3);
    splitter_->addWidget(tvFolders_);
    splitter_->addWidget(readingSplitter_);
    // The tree has no stretch of its own, so a wider window gives the new room to the list side.
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({toPixels(2535, this), toPixels(6000, this)});
    setCentralWidget(splitter_);
    // QSplitter sends this when the handle is moved, not from setSizes, so a width set by
    // sizeFolderTree does not pass for the user's choice.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { treeWidthDragged_ = true; });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(status_, 1);

    notesButton_ = new ImportNotesButton(this);
    statusBar()->addPermanentWidget(notesButton_);

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("popup"));
}

void frmMain::connectCommands() {
    MainActions& a = *actions_;
    connect(a.mnuFileNew, &QAction::triggered, this, [this] {
        if (const auto file = services_.dialogs.openFileName(
                importer::packetFileRequest(services_.settings.get(settings::DownloadFolder)))) {
            openPacket(*file);
            UpdateMainForm();
        }
    });
    connect(a.mnuFileOpen, &QAction::triggered, this, [this] {
        store::Dialogs::FileRequest request;
        request.title = QStringLiteral("Avaa istunto");
        request.filter = QStringLiteral("Istunnot (*.dks)");
        // Sessions are saved where the settings say, or at first start in the home folder's
        // sessions folder; the dialog starts there, not in the program's working folder.
        const QString sessions = services_.settings.get(settings::Sessions);
        request.folder = sessions.isEmpty() ? services_.folders.firstStartSessionsFolder()
                                            : store::AppFolders::withTrailingSlash(sessions);
        if (const auto file = services_.dialogs.openFileName(request))
            BuildFolderTree(*file);
    });
    connect(a.mnuFileSave, &QAction::triggered, this, &frmMain::saveReplyPacket);
    connect(a.mnuFileFetch, &QAction::triggered, this, &frmMain::fetchAndSendMail);
    connect(a.mnuFileExit, &QAction::triggered, this, &QWidget::close);
    // This item runs openCurrent, which restores the message when the trashcan is listed.
    connect(a.mnuEditUndo, &QAction::triggered, this, &frmMain::openCurrent);
    connect(a.mnuEditMarkRead, &QAction::triggered, this, [this] { markSelected(true); });
    connect(a.mnuEditMarkUnread, &QAction::triggered, this, [this] { markSelected(false); });
    connect(a.mnuEditSelectAll, &QAction::triggered, this, [this] {
        lvMessages_->selectAll();
        lvMessages_->setFocus();
    });
    CommonWiring wiring{this, toolbar_, settings::Window::Main, &services_.settings};
    wiring.customizeToolbar = [this] {
        ToolbarCustomizer::customize(toolbar_, actions_->toolbarButtons(), defaultToolbar_,
                                     services_.settings, settings::MainToolbar, this);
    };
    wiring.showSettings = services_.showSettings;
    wiring.showAbout = services_.showAbout;
    wiring.showReadme = [this] {
        if (services_.openDocument)
            services_.openDocument(services_.folders.readMeFile());
    };
    connectCommonItems({a.mnuViewToolbar, a.mnuViewStatusbar, a.mnuViewToolbarText,
                        a.mnuToolsCustomizeToolbar, a.mnuToolsSettings, a.mnuHelpReadme,
                        a.mnuHelpAbout},
                       wiring);
    arrangement_ = new ListArrangement(a, services_.settings, lvMessages_, this);
    // The node is listed afresh for the new order. As the node stays the same, FolderClick keeps
    // the quick filter and the column widths.
    connect(arrangement_, &ListArrangement::sorted, this, [this] {
        if (!session_)
            return;
        session_->setLastFolder(-1);
        if (tvFolders_->currentItem())
            FolderClick(tvFolders_->currentItem());
    });
    connect(arrangement_, &ListArrangement::threadsChanged, this, &frmMain::showThreads);
    // triggered comes from the user's choice, not from the setChecked in startUp, so restoring the
    // setting does not save it again.
    connect(a.mnuViewHideEmpty, &QAction::triggered, this, [this](bool on) {
        services_.settings.save(settings::HideEmptyAreas,
                                on ? QStringLiteral("1") : QStringLiteral("0"));
        refreshFolderCounts();
    });
    connect(a.mnuViewQuickFilter, &QAction::triggered, listPane_, &MessageListPane::focusFilter);
    // Filtering can hide selected rows or the current one without a new listing, so what
    // FolderClick would settle is brought in line here.
    connect(listPane_, &MessageListPane::filterChanged, this, [this] {
        applySelectionState();
        applyThreadState();
        reading_->followList();
        status_->setText(listPane_->countText());
    });
    connect(a.mnuMsgNew, &QAction::triggered, this, &frmMain::newMessage);
    connect(a.mnuMsgReply, &QAction::triggered, this, [this] {
        if (const qint64 key = currentKey())
            emit replyRequested(key, false);
    });
    connect(a.mnuMsgReplyToAll, &QAction::triggered, this, [this] {
        if (const qint64 key = currentKey())
            emit replyRequested(key, true);
    });
    connect(a.mnuMsgForward, &QAction::triggered, this, [this] {
        if (const qint64 key = currentKey())
            emit forwardRequested(key);
    });
    connect(a.mnuMsgDelete, &QAction::triggered, this, &frmMain::deleteSelected);
    connect(a.mnuMsgMove, &QAction::triggered, this, &frmMain::moveSelected);
    connect(a.mnuMsgPrivate, &QAction::triggered, this, &frmMain::togglePrivateSelected);
    connect(a.mnuFileProperties, &QAction::triggered, this, [this] {
        if (!session_ || !services_.showProperties)
            return;
        if (const auto reread = services_.showProperties(this, *session_))
            rereadSession(reread->first, reread->second);
    });
    connect(a.mnuToolsFind, &QAction::triggered, this, [this] {
        if (session_)
            emit findMessageRequested();
    });
    connect(a.mnuToolsContacts, &QAction::triggered, this, [this] { emit contactsRequested(); });
    connect(a.mnuToolsNotepad, &QAction::triggered, this, [this] {
        if (services_.openDocument)
            services_.openDocument(services_.folders.notesFile());
    });

    // Needed beside currentItemChanged, which is not sent for a click on the node already current:
    // such a click lists the node again.
    connect(tvFolders_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { FolderClick(item); });
    connect(tvFolders_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem* previous) {
                // Keyboard moves list the node as a click does; the first selection after
                // building the tree lists nothing, as the inbox lists nothing.
                if (item && previous)
                    FolderClick(item);
            });
    connect(lvMessages_, &QAbstractItemView::activated, this, [this] { openCurrent(); });
    // These connections belong to the selection model the view has now. Giving the view another
    // model would replace it, and the commands and the reading pane would stop following the list.
    connect(lvMessages_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmMain::applySelectionState);
    connect(lvMessages_, &QWidget::customContextMenuRequested, this, &frmMain::showPopup);

    // The session is passed as a function because session_ is replaced when another session opens;
    // a pointer kept from here would dangle. Node listing goes through FolderClick, so a reading
    // walk updates the window as a click does.
    reading_ = new ReadingController(
        {a, services_.settings, services_.dialogs, tvFolders_, lvMessages_, readingSplitter_, pane_,
         [this] { return session_.get(); }, [this](QTreeWidgetItem* node) { FolderClick(node); },
         [this](const QString& note) { statusBar()->showMessage(note, 5000); }},
        this);
    connect(reading_, &ReadingController::readingMoved, this, &frmMain::readingMoved);
    connect(lvMessages_->selectionModel(), &QItemSelectionModel::currentChanged, reading_,
            &ReadingController::showCurrent);
    connect(pane_, &ReadingPane::messageRead, this, &frmMain::messageRead);
}

bool frmMain::readOn(bool forward) {
    return reading_->readOn(forward);
}

bool frmMain::unreadLeft() {
    return reading_->unreadLeft();
}

void frmMain::restorePlacement() {
    // The ui:: is needed: inside the class the plain name finds this method, which hides the
    // shared function.
    ui::restorePlacement(*this, settings::Window::Main, services_.settings, toolbar_,
                         actions_->mnuViewToolbar, actions_->mnuViewStatusbar,
                         mainWindowFirstSize(availableScreenArea(*this)));
}

// The tree's width is saved only after the user has dragged it. A width fitted to one session's
// names would otherwise count as remembered at the next start and end the fitting.
void frmMain::savePlacement() {
    ui::savePlacement(*this, settings::Window::Main, services_.settings);
    reading_->saveSizes();
    if (treeWidthDragged_)
        services_.settings.save(settings::MainTreeWidth, toTwips(tvFolders_->width(), this));
}

// Picks the tree's width from the first source that has one: the user's drag in this run, the
// width remembered in the settings, or the width its texts need within limits.
void frmMain::sizeFolderTree() {
    const QList<int> sizes = splitter_->sizes();
    // Before the splitter has been laid out its sizes may add up to 0; the window's width then
    // stands in.
    const int total = sizes.size() == 2 && sizes[0] + sizes[1] > 0 ? sizes[0] + sizes[1] : width();
    const int remembered = services_.settings.getInt(settings::MainTreeWidth);
    int tree = 0;
    // At 96 pixels an inch 2535 twips are 169 pixels. In a window 1200 wide the fitted width is
    // held between 169 and 400, so 520 becomes 400. In one 450 wide a third is 150, and the inner
    // max lifts the upper limit to 169, since std::clamp needs its limits in order.
    if (treeWidthDragged_)
        tree = tvFolders_->width();
    else if (remembered > 0)
        tree = toPixels(remembered, this);
    else
        tree = std::clamp(fittingTreeWidth(tvFolders_), toPixels(2535, this),
                          std::max(toPixels(2535, this), width() / 3));
    // A tree width remembered from a wider window can exceed the total; the list side then gets 0,
    // not a negative size.
    splitter_->setSizes({tree, std::max(0, total - tree)});
}

void frmMain::closeEvent(QCloseEvent* event) {
    // An editor whose save question is cancelled keeps the program open.
    if (closeSessionWindows_ && !closeSessionWindows_()) {
        event->ignore();
        return;
    }
    savePlacement();
    services_.settings.sync();
    event->accept();
    // Any window still open would keep the program running after this one, as Qt by default quits
    // with the last window.
    QApplication::closeAllWindows();
}

// Placement, toolbar and list arrangement are restored before show, so that the window appears in
// its saved shape. A start path then goes straight to openFile and skips the first-start settings,
// the automatic opening and the welcome window.
void frmMain::startUp(const QString& startPath) {
    restorePlacement();
    ToolbarLayout::restore(toolbar_, actions_->toolbarButtons(), services_.settings,
                           settings::MainToolbar);
    arrangement_->restore();
    reading_->restore();
    actions_->mnuViewHideEmpty->setChecked(services_.settings.getInt(settings::HideEmptyAreas) ==
                                           1);
    try {
        contacts_ = std::make_unique<store::ContactsDatabase>(services_.folders.contactsFile());
    } catch (const store::DatabaseError& error) {
        // The file is left as it is; the program goes on without the contacts book.
        services_.dialogs.databaseError(
            QStringLiteral("Osoitteistoa %1 ei voitu avata").arg(error.path()), error,
            store::Dialogs::Icon::Exclamation,
            QStringLiteral("Ohjelma toimii ilman osoitteistoa."));
    }
    // Repeated because the constructor set this before contacts_ could exist.
    setSessionState(false);
    show();

    if (!startPath.isEmpty()) {
        openFile(startPath);
        return;
    }

    if (services_.settings.get(settings::DownloadFolder).isEmpty()) {
        // A sessions folder the user has already chosen stays.
        if (services_.settings.get(settings::Sessions).isEmpty())
            services_.settings.save(settings::Sessions,
                                    services_.folders.firstStartSessionsFolder());
        if (services_.showSettings)
            services_.showSettings(this);
    }
    bool opened = false;
    if (services_.settings.getInt(settings::AutoOpenNewPackets) == 1)
        autoOpenPackets(&opened);
    if (!opened && services_.settings.getInt(settings::ShowWelcomeOnStartUp) == 1 &&
        services_.showWelcome)
        services_.showWelcome(*this);
}

// Opens the first file found for each pattern, at most two packets. When both patterns match, the
// second packet replaces the first one's session on screen, unless its opening fails. opened is
// set to true here but not cleared, so the caller must start it at false.
void frmMain::autoOpenPackets(bool* opened) {
    const QString folder =
        store::AppFolders::withTrailingSlash(services_.settings.get(settings::DownloadFolder));
    if (folder.isEmpty())
        return;
    for (const QString& pattern : {QStringLiteral("*.qw*"), QStringLiteral("omen??.*")}) {
        const QStringList found = importer::findFiles(folder, pattern);
        if (found.isEmpty())
            continue;
        if (openPacket(found.first()))
            *opened = true;
        UpdateMainForm();
    }
}

// Closing also empties nodeCommands_, so that a later selection change cannot switch the last
// node's commands on again.
void frmMain::setSessionState(bool open) {
    tvFolders_->setEnabled(open);
    lvMessages_->setEnabled(open);
    listPane_->filterBox()->setEnabled(open);
    // Without the contacts book (it could not be opened) its window stays out of reach.
    actions_->setSessionOpen(open, contacts_ != nullptr);
    if (!open)
        nodeCommands_ = {};
}

// The ending alone decides: MAIL.DKS is opened as a session, any other name is taken for a packet.
bool frmMain::openFile(const QString& path) {
    const bool opened = path.endsWith(QStringLiteral(".dks"), Qt::CaseInsensitive)
                            ? BuildFolderTree(path)
                            : openPacket(path);
    UpdateMainForm();
    return opened;
}

// Opens the new session beside the old one and replaces the old only when that has succeeded and
// its windows have agreed to close, so both early returns leave session_ as it was. The busy
// cursor is stacked by Qt and must be restored on each way out.
bool frmMain::BuildFolderTree(const QString& sessionPath) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    std::unique_ptr<session::OpenSession> opened;
    try {
        opened = std::make_unique<session::OpenSession>(sessionPath);
        // A reply save of this session cut short is finished or undone before anything else.
        store::ReplyJournal(sessionPath).recover(opened->database());
    } catch (const store::DatabaseError& error) {
        QApplication::restoreOverrideCursor();
        services_.dialogs.databaseError(
            QStringLiteral("Istuntoa %1 ei voitu avata").arg(sessionPath), error);
        return false;
    }
    if (session_ && closeSessionWindows_ && !closeSessionWindows_()) {
        QApplication::restoreOverrideCursor();
        return false;
    }
    // The pane's reader refers to the old session, which the move into session_ destroys, so the
    // reader must go first.
    pane_->setSession(nullptr, nullptr);
    session_ = std::move(opened);
    services_.settings.save(settings::LastSession, sessionPath);
    model_->clear();
    // A node of the new session can have the same key as the one listed before. Without this
    // FolderClick would take it for the same node and keep the old filter and column widths.
    listedNode_.clear();
    pane_->setSession(session_.get(), contacts_.get());
    const store::SessionRecord record = session_->record();
    setWindowTitle(mailSystemCaption(record.bbsName));
    QList<store::PacketText> texts;
    try {
        texts = store::PacketText::titles(session_->database().database());
    } catch (const store::DatabaseError&) {
        // The texts are an extra: a session whose texts cannot be read still opens.
    }
    buildFolderTree(tvFolders_, record.bbsName, session_->areas(), texts);
    deleteHereOnlyTold_ = false;
    // An import's notes are about its packet; the caller shows those of a new import again.
    notesButton_->setNotes({}, {});
    setSessionState(true);
    // Nothing is listed yet, so no command of the previous session's list stays on.
    applyCommandState({});
    // Comes before the lines below because the fitted width and the search for an unread area go
    // by the counts it puts in the tree.
    RefreshOutboxState();
    status_->clear();
    sizeFolderTree();
    // Reading starts in the first area with unread mail; without one the inbox stays chosen.
    if (QTreeWidgetItem* unread = firstAreaWithUnread(tvFolders_)) {
        FolderClick(unread);
        tvFolders_->scrollToItem(unread);
    }
    QApplication::restoreOverrideCursor();
    if (isVisible())
        lvMessages_->setFocus();
    emit sessionOpened();
    return true;
}

bool frmMain::openPacket(const QString& packetPath) {
    // A packet of the open session's system replaces the session file: nothing may hold the
    // file open meanwhile, or every later change would go to a file that is gone. The session
    // shown before comes back when the packet cannot be opened.
    const QString previous = session_ ? session_->path() : QString();
    if (session_ && !releaseSession())
        return false;
    const importer::OpenPacketResult result = runPacketOpener(packetPath, {}, services_.readAhead);
    if (!result.ok) {
        services_.dialogs.detailedMessage(result.error, result.details, store::Dialogs::Icon::Stop);
        if (!previous.isEmpty() && QFileInfo::exists(previous))
            BuildFolderTree(previous);
        else
            UpdateMainForm();
        return false;
    }
    activateWindow();
    // Only what the user must act on comes in the way; the rest waits in the status bar.
    if (!result.warnings.isEmpty())
        services_.dialogs.message(result.warnings.join(QStringLiteral("\n\n")),
                                  store::Dialogs::Icon::Exclamation);
    // The import tallied the new session's figures: the tree shows them without a pass over it.
    importedCounts_ = result.counts;
    const bool built = BuildFolderTree(result.sessionPath);
    // refreshFolderCounts uses the figures up itself; this clears them when BuildFolderTree failed
    // before getting that far, so they cannot be shown for another session. The notes follow the
    // build because it empties the notes button.
    importedCounts_.reset();
    showImportNotes(QFileInfo(packetPath).fileName(), result.notes);
    return built;
}

// Reads the packet into the open session's own file with the given character set. True needs both
// the reading and the reopening to succeed; after a failed reading the old session is opened again
// and the answer is false.
bool frmMain::rereadSession(const QString& packetPath, int charset) {
    if (!session_)
        return false;
    // The session file is replaced under its own name: nothing may hold it open meanwhile.
    const QString sessionPath = session_->path();
    if (!releaseSession())
        return false;
    importer::OpenPacketOptions options;
    options.sessionPath = sessionPath;
    options.charset = charset;
    options.rereading = true;
    const importer::OpenPacketResult result = runPacketOpener(packetPath, options, nullptr);
    if (!result.ok)
        services_.dialogs.detailedMessage(result.error, result.details, store::Dialogs::Icon::Stop);
    activateWindow();
    // On failure the file is as it was: the session opens again unchanged.
    const bool built = BuildFolderTree(sessionPath);
    if (result.ok)
        showImportNotes(QFileInfo(packetPath).fileName(), result.notes);
    return built && result.ok;
}

// The pair is copied into the timer's function, as the optional holding it is gone by the time
// that runs. Passing this as the context drops the call if the window is destroyed first.
void frmMain::followSystemCharset() {
    if (!session_)
        return;
    // The settings may have been opened from a viewer or an editor that reading the session
    // again closes: that runs once their call has returned.
    if (const auto reread =
            ui::followSystemCharset(*session_, services_.settings, services_.dialogs))
        QTimer::singleShot(
            0, this, [this, reread = *reread] { rereadSession(reread.first, reread.second); });
}

// False means a window refused to close and the session is still open. On true the tree still
// shows the old nodes, but FolderClick ignores them while session_ is null, until BuildFolderTree
// replaces them.
bool frmMain::releaseSession() {
    if (closeSessionWindows_ && !closeSessionWindows_())
        return false;
    model_->clear();
    pane_->setSession(nullptr, nullptr);
    session_.reset();
    return true;
}

// readAhead may be null, as rereadSession passes it. opener works with the progress window, which
// is therefore made first and lives until the job has returned.
importer::OpenPacketResult frmMain::runPacketOpener(const QString& packetPath,
                                                    const importer::OpenPacketOptions& options,
                                                    importer::ZipReadAhead* readAhead) {
    // The progress window holds off input to this window while the job runs; disabling this
    // window instead would grey out the progress window and its "Peruuta" too.
    frmProgress progress(this);
    progress.setWindowModality(Qt::WindowModal);
    progress.show();
    importer::PacketOpener opener(services_.folders, services_.settings, services_.dialogs,
                                  progress, services_.runner, services_.clock, readAhead);
    const importer::OpenPacketResult result = opener.open(packetPath, options);
    progress.close();
    return result;
}

void frmMain::showImportNotes(const QString& packetName, const QStringList& notes) {
    const QString note = notesButton_->setNotes(packetName, notes);
    if (!note.isEmpty())
        statusBar()->showMessage(note, 15000);
}

bool frmMain::newEmptySession(const QString& bbsName) {
    importer::EmptySession empty(services_.folders, services_.settings, services_.dialogs,
                                 services_.clock);
    const importer::EmptySessionResult result = empty.create(bbsName);
    if (!result.error.isEmpty()) {
        services_.dialogs.detailedMessage(result.error, result.details, store::Dialogs::Icon::Stop);
        return false;
    }
    // No error and no path either means there is no session to open, and no message is shown.
    if (!result.sessionPath)
        return false;
    return BuildFolderTree(*result.sessionPath);
}

NodeKind frmMain::selectedKind() const {
    const QTreeWidgetItem* item = tvFolders_->currentItem();
    return item ? nodeKind(item) : NodeKind::Root;
}

QString frmMain::selectedText() const {
    const QTreeWidgetItem* item = tvFolders_->currentItem();
    return item ? item->text(0) : QString();
}

// Counts come from the import's tally when there is one and from a pass over the database
// otherwise. One set of counts serves the tree, the hiding of empty areas, the save command and
// reading on.
void frmMain::refreshFolderCounts() {
    if (!session_)
        return;
    try {
        session::FolderListing lister(*session_, services_.settings);
        const session::FolderCounts counts =
            importedCounts_
                ? session::FolderCounts::fromTally(*importedCounts_, lister.personalNames())
                : session::FolderCounts::read(session_->database(), lister.personalNames());
        // The tally holds for the moment of the import; later calls must count again, as messages
        // are read and deleted.
        importedCounts_.reset();
        showFolderCounts(tvFolders_, counts, actions_->mnuViewHideEmpty->isChecked());
        actions_->mnuFileSave->setEnabled(counts.replyWork);
        // Reading on goes by these counts.
        reading_->applyReadOnState();
    } catch (const store::DatabaseError& error) {
        services_.dialogs.databaseError(QStringLiteral("Viestejä ei voitu laskea"), error);
    }
}

// The row is patched in place, which keeps the list's selection. A negative row means the message
// is not in the list, as when the viewer shows another area's; the counts are refreshed all the
// same.
void frmMain::messageRead(qint64 index) {
    const int row = model_->rowOf(index);
    if (row >= 0)
        model_->setMarkedRead({row}, true);
    refreshFolderCounts();
}

void frmMain::followViewer(qint64 index) {
    lvMessages_->selectKey(index);
}

void frmMain::applyCommandState(const session::CommandState& state) {
    nodeCommands_ = state;
    applySelectionState();
}

void frmMain::applySelectionState() {
    actions_->applyCommands(nodeCommands_, lvMessages_->selectionModel()->hasSelection());
}

// Lists a node and settles everything that depends on the list. The commands, filter and thread
// settings are in place before the rows arrive, and the reading pane follows once the current row
// is known. It is called for clicks, keyboard moves, relisting after a change and reading walks,
// so it must work for the node already listed too.
void frmMain::FolderClick(QTreeWidgetItem* node) {
    if (!session_ || !node)
        return;
    // A node chosen by code is made current with signals blocked, or currentItemChanged would call
    // this method again.
    if (tvFolders_->currentItem() != node) {
        const QSignalBlocker block(tvFolders_);
        tvFolders_->setCurrentItem(node);
    }
    const NodeKind kind = nodeKind(node);
    if (kind == NodeKind::Texts || kind == NodeKind::Text) {
        // The packet's texts are no messages: the list stays empty beside them.
        applyCommandState({});
        listedNode_ = nodeKey(node);
        listPane_->clearFilter();
        model_->setRows({}, false);
        lvMessages_->setEnabled(false);
        applyThreadState();
        reading_->showCurrent();
        status_->setText(kind == NodeKind::Texts
                             ? QStringLiteral("%1 tiedotetta").arg(node->childCount())
                             : node->text(0));
        UpdateMainForm();
        return;
    }
    session::FolderListing lister(*session_, services_.settings);
    session::Listing listing;
    // On an error the list and listedNode_ keep the node listed before, though the tree already
    // stands on the new one.
    try {
        listing = lister.list(kind, node->text(0), nodeArea(node));
    } catch (const store::DatabaseError& error) {
        services_.dialogs.databaseError(QStringLiteral("Viestejä ei voitu lukea"), error);
        return;
    }
    applyCommandState(listing.commands);
    const int count = listing.count();
    // Compared before listedNode_ is overwritten. Listing the same node again keeps the filter
    // text and the column widths.
    const bool sameNode = nodeKey(node) == listedNode_;
    listedNode_ = nodeKey(node);
    if (!sameNode)
        listPane_->clearFilter();
    // Unread messages stand out only where received mail is listed, and reply chains are built for
    // areas alone.
    model_->setUnreadBold(kind == NodeKind::Area || kind == NodeKind::Personal);
    model_->setThreading(kind == NodeKind::Area && arrangement_->threaded(),
                         arrangement_->threadOrder());
    // The rows are moved out here, so listing.rows must not be read after this; count was taken
    // earlier.
    model_->setRows(std::move(listing.rows), kind == NodeKind::Outbox);
    lvMessages_->setEnabled(count > 0);
    // The current row starts at the top. A caller that wants another message selects it after this
    // method, as showThreads and openCurrent do.
    if (model_->rowCount() > 0)
        lvMessages_->setCurrentIndex(model_->index(0, 0));
    if (!sameNode)
        lvMessages_->fitColumns();
    applySelectionState();
    applyThreadState();
    reading_->showCurrent();
    // A walk lists areas in passing, so those listings are not announced.
    if (!reading_->walking() && (listing.navigationReplaced || listing.viewerKey))
        emit navigationChanged(listing);
    UpdateMainForm();
    status_->setText(listPane_->countText());
}

void frmMain::showThreads() {
    // The list is read again in its new arrangement, on the message it was on.
    const qint64 current = currentKey();
    if (session_ && tvFolders_->currentItem())
        FolderClick(tvFolders_->currentItem());
    if (current)
        lvMessages_->selectKey(current);
    applyThreadState();
}

void frmMain::applyThreadState() {
    arrangement_->applyThreadState();
}

void frmMain::UpdateMainForm() {
    // The toolbar's buttons are the menu items' own actions, so each already shows its menu
    // item's state; only the widgets need a repaint.
    toolbar_->update();
}

// The outbox is listed again only when it is the node on view; for other nodes new counts are
// enough.
void frmMain::RefreshOutboxState() {
    if (!session_)
        return;
    // The counts' pass also finds whether there is anything to save.
    refreshFolderCounts();
    if (selectedKind() == NodeKind::Outbox && tvFolders_->currentItem())
        FolderClick(tvFolders_->currentItem());
}

// The refreshing after the build runs for a failed save too, so that the window shows what the
// session holds now.
void frmMain::saveReplyPacket() {
    if (!session_)
        return;
    frmProgress progress(this);
    progress.setWindowModality(Qt::WindowModal);
    progress.show();
    reply::ReplyPacketBuilder builder(session_->database(), services_.settings, services_.dialogs,
                                      progress, services_.runner);
    const reply::SaveReplyResult result = builder.save();
    progress.close();
    if (!result.ok)
        services_.dialogs.detailedMessage(result.error, result.details, store::Dialogs::Icon::Stop);
    UpdateMainForm();
    RefreshOutboxState();
    if (tvFolders_->currentItem())
        FolderClick(tvFolders_->currentItem());
    if (result.ok) {
        statusBar()->showMessage(QStringLiteral("Vastauspaketti tallennettiin: %1")
                                     .arg(QDir::toNativeSeparators(result.archivePath)));
    }
}

// open stays empty without a session or when its record cannot be read, and the fetch window is
// called all the same.
void frmMain::fetchAndSendMail() {
    std::optional<QString> open;
    if (session_) {
        try {
            open = session_->record().bbsName;
        } catch (const store::DatabaseError&) {
        }
    }
    const auto outcome = fetchMailFromWindow(this, services_, open);
    // openPacket comes before replySent in the condition, so a fetched packet is opened whether or
    // not a reply went out.
    if (outcome.packetPath && openPacket(*outcome.packetPath) && outcome.replySent)
        statusBar()->showMessage(QStringLiteral("Vastauspaketti lähetettiin."));
}

QList<int> frmMain::selectedRows() const {
    return lvMessages_->selectedRows();
}

QList<qint64> frmMain::selectedKeys() const {
    return lvMessages_->selectedKeys();
}

qint64 frmMain::currentKey() const {
    return lvMessages_->currentKey();
}

void frmMain::refreshAfterChange() {
    if (tvFolders_->currentItem())
        FolderClick(tvFolders_->currentItem());
    RefreshOutboxState();
}

// What opening means depends on the node: an outbox message goes to the editor, a deleted one is
// restored, and other messages go to the viewer. For the root and the inbox nothing happens.
void frmMain::openCurrent() {
    const qint64 key = currentKey();
    if (!session_ || !key)
        return;
    switch (selectedKind()) {
    case NodeKind::Root:
    case NodeKind::Inbox:
        return;
    case NodeKind::Outbox:
        emit editOutboxRequested(key);
        return;
    case NodeKind::Trashcan:
        session::MessageCommands(session_->database()).restoreMessage(key);
        refreshAfterChange();
        return;
    default:
        // A search hit shown in the viewer may have left another area's messages in the set:
        // the node's listing builds its own again.
        if (!session_->navigation().moveTo(key) && tvFolders_->currentItem()) {
            // Listing the node puts the list on its first row, so both the navigation and the list
            // are taken back to key.
            FolderClick(tvFolders_->currentItem());
            session_->navigation().moveTo(key);
            lvMessages_->selectKey(key);
        }
        emit showMessageRequested(key);
        return;
    }
}

void frmMain::deleteSelected() {
    if (!session_)
        return;
    const auto deleted = session::SelectionCommands(session_->database(), services_.dialogs)
                             .deleteAll(selectedKeys());
    refreshAfterChange();
    if (deleted.hereOnly)
        deletedHereOnly();
}

// Tells this at the first such deletion of an opened session; BuildFolderTree clears the flag for
// the next.
void frmMain::deletedHereOnly() {
    if (deleteHereOnlyTold_)
        return;
    deleteHereOnlyTold_ = true;
    statusBar()->showMessage(
        QStringLiteral("Viesti poistettiin vain tästä istunnosta; BBS:lle ei lähetetä mitään. "
                       "Sen voi palauttaa kansiosta Poistetut."),
        20000);
}

void frmMain::moveSelected() {
    if (!session_ || !services_.chooseMoveTarget)
        return;
    session::SelectionCommands(session_->database(), services_.dialogs)
        .moveAll(selectedKeys(), [this](const QList<store::AreaRecord>& areas) {
            return services_.chooseMoveTarget(this, session_->record().bbsName, areas);
        });
    refreshAfterChange();
}

void frmMain::togglePrivateSelected() {
    if (!session_)
        return;
    session::SelectionCommands(session_->database(), services_.dialogs)
        .togglePrivateAll(selectedKeys());
    RefreshOutboxState();
}

// When markAll succeeds the rows are patched in place, which keeps the selection; when it returns
// false the list is read again, so that it shows what the database holds.
void frmMain::markSelected(bool read) {
    if (!session_)
        return;
    if (!session::SelectionCommands(session_->database(), services_.dialogs)
             .markAll(selectedKeys(), read)) {
        refreshAfterChange();
        return;
    }
    model_->setMarkedRead(selectedRows(), read);
    refreshFolderCounts();
}

// areaForNewMessage picks the area from the node's kind, text and number. When it gives none, no
// editor is asked for.
void frmMain::newMessage() {
    if (!session_)
        return;
    session::FolderListing lister(*session_, services_.settings);
    if (const auto area = lister.areaForNewMessage(selectedKind(), selectedText(),
                                                   nodeArea(tvFolders_->currentItem())))
        emit newMessageRequested(area->nbr, QString());
}

// position is in the coordinates of the list's viewport, not of its frame or header, so the
// viewport maps it.
void frmMain::showPopup(const QPoint& position) {
    MessagePopup::show(
        popup_, *actions_, selectedKind(), lvMessages_->isEnabled(), [this] { openCurrent(); },
        lvMessages_->viewport()->mapToGlobal(position));
}

} // namespace rilo::ui
