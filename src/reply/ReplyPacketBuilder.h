#pragma once

#include "import/ImportProgress.h"
#include "store/Dialogs.h"
#include "store/ProcessRunner.h"
#include "store/SessionDatabase.h"
#include "store/SettingsStore.h"

#include <QString>

namespace rilo::store {
class ReplyJournal;
}

namespace rilo::reply {

struct SaveReplyResult {
    bool ok = false;
    // The reply archive in the upload folder.
    QString archivePath;
    // A Finnish message when the save failed; the session is then as it was before.
    QString error;
    // The database engine's or the archiver's own text, for a details box or standard error;
    // never shown alone.
    QString details;
};

// Saves the reply packet of the open session: writes the outbox and the pending decisions as a
// QWK or OMEN reply, packs it into the upload folder and settles the session (sent messages to
// the sent folder, deleted ones removed, moves and private marks made final).
//
// The archive is read back before anything is settled. The session changes in one transaction
// that is committed only once the archive is in the upload folder; a journal beside the session
// makes the two one step even across a kill (see ReplyJournal), and a save cut short is repaired
// before the next one. A reply archive of the same name still waiting in the upload folder is
// merged with the new reply, so that its messages go out too.
class ReplyPacketBuilder {
public:
    ReplyPacketBuilder(store::SessionDatabase& session, const store::SettingsStore& settings,
                       store::Dialogs& dialogs, importer::ImportProgress& progress,
                       store::ProcessRunner& runner);

    SaveReplyResult save();

    // The archive a session's reply goes into: QWK BBSid + ".rep", OMEN "return" + BBSid + the
    // archiver's extension.
    static QString archiveName(const store::SessionRecord& session);

private:
    SaveReplyResult build(const QString& uploadFolder, const store::SessionRecord& record,
                          store::ReplyJournal& journal);
    // A Finnish message when packing failed, the archiver's own output then in details.
    QString pack(int archiver, const QString& folder, const QString& archive,
                 const QStringList& files, QString* details);
    void settle();

    store::SessionDatabase& session_;
    const store::SettingsStore& settings_;
    store::Dialogs& dialogs_;
    importer::ImportProgress& progress_;
    store::ProcessRunner& runner_;
};

} // namespace rilo::reply
