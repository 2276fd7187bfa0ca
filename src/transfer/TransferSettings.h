#pragma once

#include "store/SettingsStore.h"

// The settings of fetching and sending mail over FTP, with the defaults their readers pass.
namespace rilo::store::settings::ftp {

struct Key {
    QString key;
    QString fallback;
};

// In the mail system's section "BBS\<name>".
inline const Key Host{QStringLiteral("FtpHost"), QString()};
inline const Key Port{QStringLiteral("FtpPort"), QStringLiteral("21")};
// Empty falls back to the system's "User".
inline const Key User{QStringLiteral("FtpUser"), QString()};
inline const Key Packet{QStringLiteral("FtpPacket"), QString()};
inline const Key Reply{QStringLiteral("FtpReply"), QString()};
// 0 TLS when the server offers it, 1 TLS required, 2 no TLS.
inline const Key Tls{QStringLiteral("FtpTls"), QStringLiteral("0")};
inline const Key Passive{QStringLiteral("FtpPassive"), QStringLiteral("1")};
inline const Key RememberPassword{QStringLiteral("FtpRememberPassword"), QStringLiteral("0")};
// rilo put a password of the system into the keyring (which holds no secret here, only that it
// has one), so it is taken out again when remembering is turned off.
inline const Key PasswordKept{QStringLiteral("FtpPasswordKept"), QStringLiteral("0")};

// In "Connection".
inline const Setting Timeout{QStringLiteral("Connection"), QStringLiteral("FtpTimeout"),
                             QStringLiteral("60")};
inline const Setting KeepSentPackets{QStringLiteral("Connection"),
                                     QStringLiteral("KeepSentPackets"), QStringLiteral("1")};

// Certificates the user accepted after seeing their fingerprints: key the host name (lower
// case), value the SHA-256 fingerprint of the certificate.
inline const QString AcceptedCertificates = QStringLiteral("FtpCertificates");

} // namespace rilo::store::settings::ftp
