#pragma once

#include "ImportProgress.h"
#include "QwkToReader.h"
#include "ReadResult.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace rilo::store {
class SessionDatabase;
class SettingsStore;
} // namespace rilo::store

namespace rilo::importer {

struct QwkMessageIndex;

class PacketContents;
struct QwkControlFile;
class QwkHeadersFile;

// Imports an unpacked QWK packet into a new session: the mail system from CONTROL.DAT, one area
// per conference and one incoming message per message of MESSAGES.DAT, with the PCBoard extended
// header lines applied. The caller runs it inside a transaction; a failed read leaves rows behind
// that the caller's rollback removes. Database failures pass through as store::DatabaseError.
class QwkReader {
public:
    QwkReader(store::SessionDatabase& db, const store::SettingsStore& settings,
              ImportProgress& progress);

    // Links each answered message to its first answer (ChainNext) while reading, in place of
    // linkFirstAnswers() after the import; only right when nothing is removed in between.
    void setLinkAnswers(bool link) { linkAnswers_ = link; }

    // Reads the packet in this character set (as in Session.Charset) in place of the one the
    // settings store gives the mail system.
    void setCharset(int charset) { charset_ = charset; }

    // The character set the settings store gives the mail system whose CONTROL.DAT starts with
    // nameLine: the "Charset" of the first known system whose name the line reads as in code
    // page 437, Latin-1 or UTF-8. Code page 437 for a system not met before.
    static int systemCharset(const store::SettingsStore& settings, QByteArrayView nameLine);

    // Reads CONTROL.DAT, MESSAGES.DAT and, when there, HEADERS.DAT (names matched without regard
    // to case) of an unpacked packet, fills the Session row (already inserted by the caller with
    // Archiver and BBSid set) and adds Areas and Messages rows. The result tells whether the
    // packet came from a QWKE system.
    ReadResult read(const PacketContents& contents);
    // The same from the files of a folder (ends with "/").
    ReadResult read(const QString& workFolder);

    // The same from the files' bytes already in memory (headers empty when the packet has no
    // HEADERS.DAT; toReader: it holds TOREADER.EXT); deletes nothing. Damage that leaves the
    // rest readable is passed over and told in the result's notes.
    ReadResult readData(const QByteArray& control, const QByteArray& messages,
                        const QByteArray& headers = {}, bool toReader = false);

private:
    void writeSession(const QwkControlFile& control, int charset);
    // Returns false when the user cancelled.
    bool readMessages(const QByteArray& messages, const QwkControlFile& control,
                      QwkHeadersFile& headers, bool qwkePacket, int charset, ReadResult& result);

    store::SessionDatabase& db_;
    const store::SettingsStore& settings_;
    ImportProgress& progress_;
    bool linkAnswers_ = false;
    std::optional<int> charset_;
    // The index of MESSAGES.DAT made while the packet was unpacked, during read(contents).
    const QwkMessageIndex* prepared_ = nullptr;
    // The QWKE door's area rules (TOREADER.EXT), during read(contents).
    QwkToReader toReader_;
};

} // namespace rilo::importer
