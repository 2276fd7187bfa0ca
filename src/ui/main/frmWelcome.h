#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;

namespace rilo::store {
class AppFolders;
class Dialogs;
class SettingsStore;
} // namespace rilo::store

namespace rilo::ui {

// What the user picked in the welcome window. The window opens nothing itself: its owner runs
// the choice through the same code as its own commands.
struct WelcomeChoice {
    enum class Kind { Cancelled, OpenSession, OpenPacket, EmptySession };
    Kind kind = Kind::Cancelled;
    // The session file or the packet, with its folder.
    QString path;
    // The mail system of an empty session.
    QString bbsName;
};

// The start-up chooser: tab "Avaa" lists the saved sessions with the one opened last selected,
// tab "Uusi" the packets waiting in the download folder (those already opened marked), led by
// "Tyhjä istunto" once a mail system is known. An empty list says how to begin and offers the
// file chooser in the download folder. Choosing an empty session asks for the mail system in
// frmSession; cancelling that returns here.
class frmWelcome : public QDialog {
    Q_OBJECT

public:
    enum Tab { OpenTab = 0, NewTab = 1 };

    frmWelcome(const store::AppFolders& folders, store::SettingsStore& settings,
               store::Dialogs& dialogs, QWidget* parent = nullptr);

    // Valid once the window has closed; Cancelled when the user closed it without a choice.
    const WelcomeChoice& choice() const { return choice_; }

    // Fills the list with the contents of the selected tab. Folders that cannot be listed leave
    // the list short; nothing is reported.
    void fillList();

private:
    void openSelected();
    void choosePacket();
    void showHint();
    void chooseMailSystem();
    void addFiles(const QString& folder, const QString& pattern, WelcomeChoice::Kind kind);
    QString sessionsFolder() const;
    QString downloadFolder() const;

    const store::AppFolders& folders_;
    store::SettingsStore& settings_;
    store::Dialogs& dialogs_;
    QTabBar* tabs_ = nullptr;
    QLabel* hint_ = nullptr;
    QPushButton* choosePacket_ = nullptr;
    QPushButton* ok_ = nullptr;
    QListWidget* files_ = nullptr;
    QCheckBox* showOnStartUp_ = nullptr;
    WelcomeChoice choice_;
};

} // namespace rilo::ui
