#pragma once

#include "store/ContactsDatabase.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SessionRecords.h"
#include "store/SettingsStore.h"
#include "ui/shared/CloseGuard.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPrinter;
class QToolBar;

namespace rilo::session {
class OpenSession;
class ViewerNavigator;
} // namespace rilo::session

namespace rilo::ui {

class MessageReader;
class SearchWordHighlighter;
class ViewerActions;

// What the viewer needs from outside. Tests replace the hooks with scripted answers.
struct ViewerServices {
    // The open session; the viewer is closed when another one is opened.
    session::OpenSession& session;
    store::SettingsStore& settings;
    store::Dialogs& dialogs;
    // The move dialog: returns its tag ("BBS", "area" + number or "CANCEL").
    std::function<QString(QWidget* parent, const QString& bbsName,
                          const QList<store::AreaRecord>& areasByName)>
        chooseMoveTarget = {};
    // Tools > Asetukset (modal).
    std::function<void(QWidget* parent)> showSettings = {};
    // Help > Tietoja (modal).
    std::function<void(QWidget* parent)> showAbout = {};
    // Help > Lueminut.
    std::function<void()> showReadme = {};
    // The contacts book; null when it could not be opened.
    store::ContactsDatabase* contacts = nullptr;
    // Runs the attachment decoder; null: the program's own runner.
    store::ProcessRunner* processRunner = nullptr;
    // Opens a saved attachment with the desktop's opener; empty: QDesktopServices.
    std::function<void(const QString& path)> openDocument = {};
    // The print dialog: true when the user chose to print; empty: Qt's print dialog.
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter = {};
    // Reading on through the main window's list and areas: moves to the next (forward) or
    // previous unread message, positioning the navigation set on it; false when there is none.
    std::function<bool(bool forward)> readOn = {};
    // Whether reading on has an unread message to go to from the shown one.
    std::function<bool()> unreadLeft = {};
};

// The message viewer: shows the navigation set's current record in a MessageReader, steps
// through the set and along reply chains, reads on to the next unread message, and runs the
// message commands on the shown message. What is shown and enabled is computed by
// session::ViewerNavigator; this class puts it into the widgets.
class frmViewer : public QMainWindow {
    Q_OBJECT

public:
    explicit frmViewer(ViewerServices services, QWidget* parent = nullptr);
    ~frmViewer() override;

    // Shows the navigation set's current record. Callers position the set first.
    void ShowMessage();

    ViewerActions& actions() const { return *actions_; }
    MessageReader& reader() const { return *reader_; }

    // Marks these words wherever they stand in the shown text, until other words (or none)
    // are given: the words of the search whose hit is shown.
    void highlightWords(const QStringList& words);

signals:
    void newMessageRequested(int area, const QString& recipient);
    // Reply: the recipient is the message's sender; Reply to all: "(kaikki)". The body is the
    // shown text (decoded while ROT13 is on) with CR LF line ends.
    void replyRequested(const QString& subject, const QString& recipient, const QString& answeredTo,
                        const QString& body, int area, int number);
    void forwardRequested(const QString& sender, const QString& recipient, const QString& subject,
                          const QString& body);
    // After delete, move or a private mark change (the main window refreshes its outbox state).
    void messageChanged();
    // The shown message was deleted from this session only (its mail system takes no deletes).
    void deletedHereOnly();
    // A message not yet read here was shown and is now marked read.
    void messageRead(qint64 index);
    // ShowMessage showed the message index (the main window's list follows).
    void messageShown(qint64 index);
    void contactsRequested();
    // A person was added to the contacts book from the shown message.
    void contactAdded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createWidgets();
    void connectCommands();
    // "Näytä ANSI-värit", "Tasalevyinen fontti" and Esc.
    void addReadingItems();
    void clearMessage();
    // The navigation set's current record, read afresh; none when there is none.
    std::optional<store::MessageRecord> currentMessage();
    // Moves the navigation set with move and shows the new current record when it moved.
    void step(const std::function<bool(session::ViewerNavigator&)>& move);
    // Space: pages down, and at the body's end reads on to the next unread message.
    void readOn();
    void readOnTo(bool forward);
    // Enables Space, N and P by what is left to read.
    void applyReadOnState();
    void reply(bool toAll);
    void forward();
    void deleteShown();
    void moveShown();
    void togglePrivateShown();
    // "<failed>: <reason>."; failed is "Viestiä ei voitu lukea" when not given.
    void reportDatabaseError(const store::DatabaseError& error, const QString& failed = QString());

    ViewerServices services_;
    std::unique_ptr<store::Dialogs> dialogs_;
    MessageReader* reader_ = nullptr;
    std::unique_ptr<ViewerActions> actions_;
    // Saving attachments waits for the decoder; the window stays until it has ended.
    CloseGuard closeGuard_{this};
    QToolBar* toolbar_ = nullptr;
    QLabel* areaPanel_ = nullptr;
    QLabel* indexPanel_ = nullptr;
    // The toolbar's buttons in the order the program ships them.
    QStringList defaultToolbar_;
    // Reading on has somewhere to go from the shown message.
    bool unreadLeft_ = false;
    SearchWordHighlighter* highlighter_ = nullptr;
};

} // namespace rilo::ui
