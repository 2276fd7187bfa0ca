#pragma once

#include "session/ContactForm.h"
#include "store/ContactsDatabase.h"
#include "store/Dialogs.h"
#include "store/SettingsStore.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QEventLoop;
class QListWidget;
class QPushButton;
class QToolBar;
class QTreeView;

namespace rilo::session {
class OpenSession;
}

namespace rilo::ui {

class ContactListModel;
class ContactsActions;
class frmContactEntry;

// What the contacts window needs from outside. Tests replace the hooks with scripted answers.
struct ContactsServices {
    store::ContactsDatabase& contacts;
    // The open session: its mail system decides which persons are listed, its areas where a
    // new message goes.
    session::OpenSession& session;
    store::SettingsStore& settings;
    store::Dialogs& dialogs;
    // Opens an editor for a new message in the area with this number.
    std::function<void(int area, const QString& recipient)> newMessage = {};
    std::function<void(QWidget* parent)> showAbout = {};
    std::function<void()> showReadme = {};
    // Shows the entry dialog modally; when unset, the dialog runs itself.
    std::function<void(frmContactEntry& dialog)> runEntry = {};
};

// The contacts book "Osoitteisto": the persons of the open session's mail system and every
// mailing list. In browse mode it is a modeless window that creates, edits and deletes entries
// and starts messages to them; in recipients mode it is the editor's modal recipient picker,
// collecting names in a second list until "OK" or "Peruuta".
class frmContacts : public QMainWindow {
    Q_OBJECT

public:
    enum class Mode { Browse, Recipients };

    frmContacts(ContactsServices services, Mode mode, QWidget* parent = nullptr);
    ~frmContacts() override;

    // Refills the entry list from the contacts book and sets the commands' enabled state.
    void UpdateContacts();

    // Recipients mode: the names in the recipients list, in list order.
    void setRecipients(const QStringList& names);
    QStringList recipients() const;
    // Shows the window modally and returns when "OK", "Peruuta" or closing ends it.
    void showModal();
    // Empty after "OK"; "CANCEL" after "Peruuta" or when the window was closed.
    QString tag() const { return tag_; }

    Mode mode() const { return mode_; }
    ContactsActions& actions() const { return *actions_; }
    QTreeView* lvContacts() const { return lvContacts_; }
    QListWidget* lvRecipients() const { return lvRecipients_; }
    ContactListModel* model() const { return model_; }

signals:
    // An entry was added, changed or deleted here.
    void contactsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createWidgets();
    void connectCommands();
    void newPerson();
    void newMailingList();
    void editCurrent();
    void deleteSelected();
    void newMessageToSelected();
    void addToRecipients();
    void removeRecipient();
    void showPopup(const QPoint& position);
    void finish(const QString& tag);
    void updateCommandState();
    // Runs the entry dialog on form; the accepted result, or none when it was cancelled.
    std::optional<session::ContactForm> runEntry(const session::ContactForm& form);
    // Runs the entry dialog on form and adds what the user confirms, then selects it.
    void addFromEntry(const session::ContactForm& form);
    QList<int> selectedRows() const;
    void selectKey(qint64 key);
    void reportError(const store::DatabaseError& error);

    ContactsServices services_;
    std::unique_ptr<store::Dialogs> dialogs_;
    Mode mode_;
    QString tag_ = QStringLiteral("CANCEL");
    std::unique_ptr<ContactsActions> actions_;
    QToolBar* toolbar_ = nullptr;
    QTreeView* lvContacts_ = nullptr;
    ContactListModel* model_ = nullptr;
    QListWidget* lvRecipients_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdRemove_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
};

} // namespace rilo::ui
