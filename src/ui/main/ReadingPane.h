#pragma once

#include "store/ContactsDatabase.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SettingsStore.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QPrinter;

namespace rilo::session {
class OpenSession;
}

namespace rilo::ui {

class MessageReader;

// What the reading pane needs from outside.
struct ReadingPaneServices {
    store::SettingsStore& settings;
    store::Dialogs& dialogs;
    store::ProcessRunner* processRunner = nullptr;
    std::function<void(const QString& path)> openDocument = {};
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter = {};
    // How long a message stays shown before it counts as read, in milliseconds; 0 marks it read
    // at once.
    int markReadDelay = 1000;
};

// The main window's reading pane: the list's current message in a MessageReader, as the viewer
// shows it, marked read once it has stayed shown a moment (arrowing through the list marks
// nothing). Its tools are in the body's context menu. The reader is made for each session.
class ReadingPane : public QWidget {
    Q_OBJECT

public:
    explicit ReadingPane(ReadingPaneServices services, QWidget* parent = nullptr);
    ~ReadingPane() override;

    // The open session (null: none, the pane empties) and its contacts book (may be null).
    void setSession(session::OpenSession* session, store::ContactsDatabase* contacts);
    // Shows the message key (0: none) and starts its read delay.
    void showKey(qint64 key);
    qint64 shownKey() const;
    // Null while no session is open.
    MessageReader* reader() const { return reader_; }

    // Marks the shown message read now, as reading on past its end does.
    void markReadNow();
    // Pages the body down; false when its end is in view already (or nothing is shown).
    bool pageDown();
    // The body's end is not yet in view.
    bool canPageDown() const;

    // Room for the header block and a few lines of the body at least, so the splitter never
    // squeezes the pane away.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void messageRead(qint64 index);
    // The body was scrolled, or its length changed: paging down may have become possible or not.
    void pageChanged();
    // Chain items: the user asks for the previous or next message of the reply chain.
    void chainRequested(bool forward);

private:
    void createMenu();
    void showMenu(const QPoint& position);

    ReadingPaneServices services_;
    session::OpenSession* session_ = nullptr;
    MessageReader* reader_ = nullptr;
    QTimer readTimer_;
    QMenu* menu_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* saveAttachments_ = nullptr;
    QAction* saveAs_ = nullptr;
    QAction* print_ = nullptr;
    QAction* copyAsTag_ = nullptr;
    QAction* find_ = nullptr;
    QAction* chainPrevious_ = nullptr;
    QAction* chainNext_ = nullptr;
    // The shown message's chain links and attachment, as its description told.
    bool hasChainPrevious_ = false;
    bool hasChainNext_ = false;
    bool hasAttachments_ = false;
};

} // namespace rilo::ui
