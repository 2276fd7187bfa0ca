#pragma once

#include "transfer/FtpAccount.h"

#include <QMap>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace rilo::store {
class SettingsStore;
}

namespace rilo::ui {

// Page "Yhteys" of the settings dialog: each known mail system's character set (QWK systems)
// and FTP connection (host, port, user, the packet's and the reply's names on the server, TLS,
// passive mode, remembering the password) and what every transfer shares (the timeout, keeping
// sent reply packets). The password itself is never shown or stored here.
class SettingsConnectionPage : public QWidget {
    Q_OBJECT

public:
    explicit SettingsConnectionPage(QWidget* parent = nullptr);

    // Shows the known systems, currentBbsName (the open session's) first chosen.
    void load(const store::SettingsStore& settings, const QString& currentBbsName);
    // Stores every system whose page was shown, and the shared options.
    void save(store::SettingsStore& settings);

private:
    void showSystem(int index);
    void keepShown();

    QComboBox* system_ = nullptr;
    QComboBox* charset_ = nullptr;
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* packet_ = nullptr;
    QLineEdit* reply_ = nullptr;
    QComboBox* tls_ = nullptr;
    QCheckBox* passive_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QSpinBox* timeout_ = nullptr;
    QCheckBox* keepSent_ = nullptr;
    QWidget* systemFields_ = nullptr;
    // The systems as edited so far, by name.
    QMap<QString, transfer::FtpAccount> accounts_;
    // The QWK systems' character sets as edited, and as they were stored.
    QMap<QString, int> charsets_;
    QMap<QString, int> storedCharsets_;
    QString shown_;
};

} // namespace rilo::ui
