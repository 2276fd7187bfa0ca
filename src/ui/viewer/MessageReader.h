#pragma once

#include "session/ShownMessage.h"
#include "store/ContactsDatabase.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SettingsStore.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPrinter;

namespace rilo::session {
class OpenSession;
}

namespace rilo::ui {

class ViewerPanel;
class ViewerTools;

// What a message reader needs from outside.
struct ReaderServices {
    session::OpenSession& session;
    store::SettingsStore& settings;
    // Questions over the window the reader sits in.
    store::Dialogs& dialogs;
    // The contacts book; null when it could not be opened.
    store::ContactsDatabase* contacts = nullptr;
    // Runs the attachment decoder; null: the program's own runner.
    store::ProcessRunner* processRunner = nullptr;
    // Opens a saved attachment with the desktop's opener; empty: QDesktopServices.
    std::function<void(const QString& path)> openDocument = {};
    // The print dialog: true when the user chose to print; empty: Qt's print dialog.
    std::function<bool(QPrinter& printer, QWidget* parent)> choosePrinter = {};
};

// One message as the user reads it: the header block and the body (ANSI colours, fixed or
// proportional font, ROT13), and what is done on the message as shown: save, print, save the
// attachments, copy as tagline, find in the text, add a person to the contacts book, mark read.
// The viewer window and the main window's reading pane both show their message with one.
class MessageReader : public QWidget {
    Q_OBJECT

public:
    explicit MessageReader(ReaderServices services, QWidget* parent = nullptr);
    ~MessageReader() override;

    // Shows shown's message, not decoded; without a message the reader is emptied.
    void showMessage(const session::ShownMessage& shown);
    void clear();
    // The shown message as read when it was shown; none while empty.
    const std::optional<store::MessageRecord>& message() const { return message_; }
    qint64 shownKey() const { return message_ ? message_->index : 0; }

    ViewerPanel* panel() const { return panel_; }
    QPlainTextEdit* body() const;
    // The shown text (decoded while ROT13 is on) with CR LF line ends, as replies quote it.
    QString shownBody() const;

    // The reader's own checkable items, to be put in its window's menus: "Pura salaus (ROT13)",
    // "Näytä ANSI-värit" and "Tasalevyinen fontti" (the last two remembered in the settings).
    QAction* rot13Item() const { return rot13_; }
    QAction* ansiItem() const { return ansi_; }
    QAction* fixedFontItem() const { return fixedFont_; }

    void setRot13(bool decode);
    void saveAs();
    void print();
    void saveAttachments();
    void copyAsTag();
    void find();
    // Copy and select all act on the focused header field or the body.
    void copySelection();
    void selectAllText();
    // Adds name (the sender or recipient) to the contacts book under the session's system.
    void addToContacts(const QString& name);
    // Marks the shown message read when it is a received one not yet read. False when the
    // database refused (the user was told).
    bool markRead();
    // Pages the body down one screen; false when its end is already in view.
    bool pageDown();

signals:
    // The shown message was marked read.
    void messageRead(qint64 index);
    // A person was added to the contacts book.
    void contactAdded();

private:
    void drawBody();
    void followReadingSettings();
    QString bbsName();

    ReaderServices services_;
    store::QtProcessRunner ownRunner_;
    ViewerPanel* panel_ = nullptr;
    std::unique_ptr<ViewerTools> tools_;
    QMenu* items_ = nullptr;
    QAction* rot13_ = nullptr;
    QAction* ansi_ = nullptr;
    QAction* fixedFont_ = nullptr;
    std::optional<store::MessageRecord> message_;
    // The shown message's stored body, drawn again when the colours are switched.
    QString storedBody_;
};

} // namespace rilo::ui
