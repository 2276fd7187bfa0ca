#pragma once

#include "store/SettingsStore.h"

#include <QString>

namespace rilo::transfer {

// How the connection is protected: TLS when the server offers it, TLS or nothing, or plain FTP.
enum class TlsMode { WhenOffered = 0, Required = 1, Off = 2 };

// One mail system's FTP connection, kept in its settings section "BBS\<name>". The password is
// never part of it: it comes from the keyring, ~/.netrc or the user, when needed.
struct FtpAccount {
    QString bbsName;
    QString host;
    int port = 21;
    QString user;
    // The packet's and the reply's names on the server.
    QString packetName;
    QString replyName;
    TlsMode tls = TlsMode::WhenOffered;
    bool passive = true;
    // "Muista salasana": keep the password in the desktop's keyring.
    bool rememberPassword = false;

    // FTP is set up for the system once it has a host.
    bool configured() const { return !host.trimmed().isEmpty(); }

    // Reads the system's section; names not yet set come from its packet identifier.
    static FtpAccount load(const store::SettingsStore& settings, const QString& bbsName);
    void save(store::SettingsStore& settings) const;

    // The packet's and the reply's names proposed from the system's identifier and format.
    static QString defaultPacketName(const store::SettingsStore& settings, const QString& bbsName);
    static QString defaultReplyName(const store::SettingsStore& settings, const QString& bbsName);
};

// Settings of every transfer, in the section "Connection".
struct TransferOptions {
    // Seconds without data before a transfer is given up.
    int timeoutSeconds = 60;
    // After a confirmed upload: true moves the reply packet into "Lähetetyt paketit" under the
    // sessions folder, false deletes it.
    bool keepSentPackets = true;

    static TransferOptions load(const store::SettingsStore& settings);
    void save(store::SettingsStore& settings) const;
};

} // namespace rilo::transfer
