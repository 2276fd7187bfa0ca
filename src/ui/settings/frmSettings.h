#pragma once

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace rilo::store {
class Dialogs;
class SettingsStore;
} // namespace rilo::store

namespace rilo::ui {

class SettingsConnectionPage;
class SettingsFormatPage;
class SettingsGeneralPage;
class SettingsNewMailPage;
class SettingsProgramsPage;
class SettingsQuotePage;

// The settings dialog "Asetukset" with its pages "Yleiset", "Ohjelmat", "Lainaus", "Muotoilu",
// "Uusi posti" and "Yhteys" (the mail systems' FTP connections). It reads the store when it is
// made; "OK" stores the pages in order and closes (accepted) unless a check stops it, which leaves
// the dialog open with what was stored before the check kept; "Peruuta" closes (rejected) and
// stores nothing.
class frmSettings : public QDialog {
    Q_OBJECT

public:
    // currentBbsName is the mail system of the open session, empty without one; its users of
    // "MikroBitti - MBnet" get an e-mail address proposed. proposedFolder fills the download and
    // upload boxes while no folder is set.
    frmSettings(store::SettingsStore& settings, store::Dialogs& dialogs,
                const QString& currentBbsName, const QString& proposedFolder,
                QWidget* parent = nullptr);

    enum Page {
        General = 0,
        Programs = 1,
        Quoting = 2,
        Formatting = 3,
        NewMail = 4,
        Connection = 5
    };
    void showPage(Page page);

private:
    void store();

    store::SettingsStore& settings_;
    store::Dialogs& dialogs_;
    QTabWidget* tabs_ = nullptr;
    SettingsGeneralPage* general_ = nullptr;
    SettingsProgramsPage* programs_ = nullptr;
    SettingsQuotePage* quoting_ = nullptr;
    SettingsFormatPage* formatting_ = nullptr;
    SettingsNewMailPage* newMail_ = nullptr;
    SettingsConnectionPage* connection_ = nullptr;
};

} // namespace rilo::ui
