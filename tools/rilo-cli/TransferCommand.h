#pragma once

#include <QString>
#include <QStringList>

namespace rilo::cli {

// "fetch SYSTEM" downloads the mail system's packet over FTP into the download folder and opens
// it as "import" does, printing the session's path; "send SYSTEM" uploads the reply packet
// waiting in the upload folder, printing where the sent packet was kept. The password comes from
// the keyring or ~/.netrc, never from the command line. "No new mail" and "nothing to send" are
// said on standard error with exit status 0.
int transferMail(const QString& command, const QStringList& args);

} // namespace rilo::cli
