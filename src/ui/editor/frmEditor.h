#pragma once

#include "compose/CloseCheck.h"
#include "compose/FormatCodeExpander.h"
#include "compose/MessageDraft.h"
#include "compose/OutgoingMessage.h"
#include "store/Clock.h"
#include "store/ContactsDatabase.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SessionRecords.h"
#include "store/SettingsStore.h"
#include "ui/editor/BodyUndo.h"
#include "ui/editor/EmbeddedAttachment.h"
#include "ui/shared/CloseGuard.h"

#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;

namespace rilo::compose {
class SpellChecker;
}

namespace rilo::session {
class OpenSession;
}

namespace rilo::ui {

class AttachmentBar;
class EditorActions;
class EditorSpelling;
class frmContacts;
class EditorTools;

// What an editor window needs from outside. The session, settings, contacts and expander
// outlive every editor window.
struct EditorServices {
    session::OpenSession& session;
    store::SettingsStore& settings;
    store::Dialogs& dialogs;
    // May be null: the contacts book could not be opened.
    store::ContactsDatabase* contacts;
    const store::Clock& clock;
    const compose::FormatCodeExpander& expander;
    // The main window's RefreshOutboxState.
    std::function<void()> refreshOutbox;
    std::function<void(QWidget*)> showSettings;
    std::function<void(QWidget*)> showAbout;
    std::function<void()> showReadme;
    // Runs the recipient picker; when unset, the picker is shown modally. Tests script it.
    std::function<void(frmContacts& picker)> runRecipientPicker = {};
    // Runs the attachment encoder; null: the program's own runner.
    store::ProcessRunner* processRunner = nullptr;
    // Finnish spell checking, shared by the editor windows; null works as a missing dictionary.
    compose::SpellChecker* speller = nullptr;
};

// The window where one message is written and filed in the outbox. Several may be open at
// once; each keeps its own fields, marks and changed mark, and deletes itself when closed.
class frmEditor : public QMainWindow {
    Q_OBJECT

public:
    // Places the window and fills the sender, recipient and area lists; nothing is shown yet.
    explicit frmEditor(EditorServices services, QWidget* parent = nullptr);
    ~frmEditor() override;

    // Fills a new message, reply or forward: recipient, area (selected by its Nbr, which applies
    // the area's rules), subject, body and reference; then sets the changed mark from the
    // draft, shows the window and puts the focus in the recipient box.
    void load(const compose::MessageDraft& draft);

    // Opens the outbox message with this Index for editing. False, with a message to the user,
    // when it is no longer in the outbox; the window is then not shown and the caller closes it.
    bool EditOutboxMessage(qint64 index);

    // The changed mark: closing asks whether to save, unless every field is as the window
    // opened with it.
    bool isChanged() const { return changed_; }

    // Checks the message and files it in the outbox (or rewrites the outbox record it came
    // from). True when the message was filed; the window stays open either way.
    bool Send();

    EditorActions& actions() const { return *actions_; }
    EditorSpelling& spelling() const { return *spelling_; }
    // The message as the window's fields hold it now.
    compose::OutgoingMessage outgoingMessage() const;

signals:
    // The editor's New: the first writable area and an empty recipient.
    void newMessageRequested(int area, const QString& recipient);
    // The editor's Forward: the session's user, this window's recipient, subject and body.
    void forwardRequested(const QString& sender, const QString& recipient, const QString& subject,
                          const QString& body);
    // Check names added persons to the contacts book.
    void contactAdded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createWidgets();
    void connectCommands();
    void fillLists();
    void selectArea(std::optional<int> nbr);
    void chooseArea(int index);
    void setSubject(const QString& subject);
    void setBody(const QString& body);
    QString body() const;
    void bodyChanged();
    // The undo item's caption and the undo and redo items' enabled states, from the undo step.
    void refreshUndoState();
    void showUndoneText(const QString& text);
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void toggleRot13();
    void checkNames();
    void pickRecipients();
    // The recipient text with the mailing lists it names replaced by their members.
    QString expandedRecipients(const QString& recipients);
    void attachFile();
    // Lists the attachments whose blocks the text still holds.
    void refreshAttachments();
    // Removes the attachment at this place of the list above the text.
    void removeAttachment(int shown);
    void focusField(int field);
    // Selects the recipient box's text when it is "(kaikki)".
    void selectEverybody();

    EditorServices services_;
    std::unique_ptr<store::Dialogs> dialogs_;
    store::SessionRecord session_;
    QList<store::AreaRecord> areas_;
    int subjectLimit_ = 0;
    bool changed_ = false;
    // Attaching waits for the encoder; the window stays until it has ended.
    CloseGuard closeGuard_{this};
    // The characters the mail system cannot take that the user was last told of.
    QString toldUnsent_;
    compose::CloseCheck closeCheck_;
    // Set while the program itself replaces the body, so that no undo step is recorded.
    bool settingBody_ = false;
    BodyUndo undo_;

    std::unique_ptr<EditorActions> actions_;
    store::QtProcessRunner ownRunner_;
    std::unique_ptr<EditorTools> tools_;
    EditorSpelling* spelling_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QComboBox* comFrom_ = nullptr;
    QComboBox* comTo_ = nullptr;
    QComboBox* comArea_ = nullptr;
    QLineEdit* txtSubj_ = nullptr;
    QPlainTextEdit* txtBody_ = nullptr;
    AttachmentBar* attachmentBar_ = nullptr;
    // The files attached in one part, and which of them the list above the text shows.
    QList<EmbeddedAttachment> attachments_;
    QList<qsizetype> shownAttachments_;
    QLineEdit* txtRef_ = nullptr;
    QLineEdit* txtIndex_ = nullptr;
    // The toolbar's buttons in the order the program ships them.
    QStringList defaultToolbar_;
};

} // namespace rilo::ui
