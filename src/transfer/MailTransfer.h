#pragma once

#include "FtpAccount.h"
#include "import/ImportProgress.h"
#include "store/AppFolders.h"
#include "store/Clock.h"
#include "store/Dialogs.h"
#include "store/SettingsStore.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

namespace rilo::transfer {

class FtpConnection;
struct FtpOutcome;
class SecretStore;

struct TransferResult {
    enum class Status {
        Done,
        // No reply packet waited to be sent, or the server had no new mail.
        Nothing,
        Cancelled,
        Failed,
    };
    Status status = Status::Failed;
    // The fetched packet, under its proper name in the download folder.
    QString packetPath;
    // Where the sent reply packet was moved; empty when it was deleted.
    QString sentPath;
    // A Finnish sentence for the user: what failed, or what there was nothing of.
    QString message;
    // The server's own replies and the library's words, for a details box.
    QString details;

    bool failed() const { return status == Status::Failed; }
};

// Sends a mail system's waiting reply packet and fetches its new packet over FTP. Runs on the
// caller's thread and reports to the progress window, whose cancel stops a transfer at once.
// A reply packet leaves the upload folder only after the server has confirmed all its bytes; a
// packet being fetched has a temporary name until it is complete. The password is asked once
// per job, unless the keyring or ~/.netrc holds it.
class MailTransfer {
public:
    MailTransfer(const QString& bbsName, const store::AppFolders& folders,
                 store::SettingsStore& settings, store::Dialogs& dialogs,
                 importer::ImportProgress& progress, SecretStore& secrets,
                 const store::Clock& clock);
    ~MailTransfer();
    MailTransfer(const MailTransfer&) = delete;
    MailTransfer& operator=(const MailTransfer&) = delete;

    // Uploads the reply packet waiting in the upload folder, if there is one.
    TransferResult send();
    // Downloads the packet into the download folder; opening it is the caller's.
    TransferResult fetch();

    // The reply packet of the system as the reply builder names it in the upload folder.
    static QString waitingReplyPath(const store::SettingsStore& settings, const QString& bbsName);
    // The folder where sent reply packets are kept.
    static QString sentFolder(const store::AppFolders& folders,
                              const store::SettingsStore& settings);

private:
    // Makes the connection on first use; false (with result filled) when there is no password.
    bool connect(TransferResult* result);
    // Handles what the outcome asks of the user (a certificate to accept, a wrong remembered
    // password); true when the request should be made again.
    bool retryAfter(const FtpOutcome& outcome);
    // Whether rilo put a password of this system into the keyring; taking it out clears that.
    bool passwordKept() const;
    void setPasswordKept(bool kept);
    void forgetPassword();
    TransferResult failure(const FtpOutcome& outcome, const QString& note) const;
    bool reportBytes(qint64 done, qint64 total);
    QString fetchedPath(const QString& name);

    FtpAccount account_;
    TransferOptions options_;
    const store::AppFolders& folders_;
    store::SettingsStore& settings_;
    store::Dialogs& dialogs_;
    importer::ImportProgress& progress_;
    SecretStore& secrets_;
    const store::Clock& clock_;
    std::unique_ptr<FtpConnection> connection_;
    QString password_;
    bool passwordFromKeyring_ = false;
    QElapsedTimer sinceStart_;
};

} // namespace rilo::transfer
