#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace rilo::store {

class SessionDatabase;

// A reply archive on its way into the upload folder while the session is being settled.
struct PendingReply {
    // Where the archive goes in the upload folder.
    QString archive;
    // The new archive in the assembly folder, until it is moved to archive.
    QString staged;
    // A second name of the archive that waited in the upload folder before; empty when none.
    QString previous;
    // The assembly folder holding staged and previous; removed when the reply is done.
    QString folder;
    // Keys of the messages the archive carries (the outbox and the held messages).
    QList<qint64> messages;
};

// The record beside a session file ("<session>.vastaus") that makes saving a reply all or
// nothing across a kill: it is written before the archive is moved into the upload folder and
// removed once the session change is committed. Finding it later, recover() looks at the session
// to see whether the commit happened, and then either finishes the move or puts the upload folder
// back as it was. Each outbox message thus ends up either still in the outbox and in no archive,
// or in the sent folder and in exactly one archive.
class ReplyJournal {
public:
    enum class Outcome { Nothing, Finished, RolledBack, Failed };

    explicit ReplyJournal(const QString& sessionPath);

    const QString& path() const { return path_; }
    bool exists() const;

    // Writes the record to the disk in one step; false on failure (nothing is then written).
    bool write(const PendingReply& pending);
    std::optional<PendingReply> read() const;

    // Repairs a save that was cut short; Nothing when no record exists. On Failed the record
    // stays for the next attempt.
    Outcome recover(SessionDatabase& session);

    // Called after the commit: removes the record and the assembly folder.
    void finish(const PendingReply& pending);

private:
    QString path_;
};

} // namespace rilo::store
