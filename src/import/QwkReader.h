#pragma once

#include "ImportProgress.h"
#include "ReadResult.h"

#include <QByteArray>
#include <QString>

namespace rilo::store {
class SessionDatabase;
class SettingsStore;
} // namespace rilo::store

namespace rilo::importer {

struct QwkControlFile;

// Imports an unpacked QWK packet into a new session: the mail system from CONTROL.DAT, one area
// per conference and one incoming message per message of MESSAGES.DAT, with the PCBoard extended
// header lines applied. The caller runs it inside a transaction; a failed read leaves rows behind
// that the caller's rollback removes. Database failures pass through as store::DatabaseError.
class QwkReader {
public:
    QwkReader(store::SessionDatabase& db, const store::SettingsStore& settings,
              ImportProgress& progress);

    // Reads CONTROL.DAT and MESSAGES.DAT (names matched without regard to case) from workFolder
    // (ends with "/"), fills the Session row (already inserted by the caller with Archiver and
    // BBSid set), adds Areas and Messages rows, and on success deletes CONTROL.DAT, MESSAGES.DAT
    // and every *.ndx file. On failure nothing is deleted.
    ReadResult read(const QString& workFolder);

    // The same from the two files' bytes already in memory; deletes nothing. Damage that leaves
    // the rest readable is passed over and told in the result's notes.
    ReadResult readData(const QByteArray& control, const QByteArray& messages);

private:
    void writeSession(const QwkControlFile& control);
    // Returns false when the user cancelled.
    bool readMessages(const QByteArray& messages, const QwkControlFile& control,
                      ReadResult& result);

    store::SessionDatabase& db_;
    const store::SettingsStore& settings_;
    ImportProgress& progress_;
};

} // namespace rilo::importer
