#pragma once

#include "ImportProgress.h"
#include "ReadResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>

namespace rilo::store {
class SessionDatabase;
class SettingsStore;
struct SessionRecord;
} // namespace rilo::store

namespace rilo::importer {

class PacketContents;
struct ImportItem;

// Reads an unpacked OMEN packet into the session the caller has just created: the mail system's
// parameters, its name and areas, long area names and the messages. Texts are converted from the
// character set the information file names (code page 437 unless it says otherwise); names are
// normalised. The caller wraps the read in a transaction.
class OmenReader {
public:
    // now: the current wall-clock time, stored (to the minute) as the session's creation time.
    OmenReader(store::SessionDatabase& db, const store::SettingsStore& settings,
               ImportProgress& progress, QDateTime now);

    // Reads "Info", "System" and "BNames" + id + ".bbs" and "newmsg" + id + ".txt" of an
    // unpacked packet, names matched without regard to case, where id is the session's BBSid.
    // Fills the Session row, adds Areas and Messages. A missing system or message file fails
    // with a Finnish message naming it.
    ReadResult read(const PacketContents& contents);
    // The same from the files of a folder (ending with "/").
    ReadResult read(const QString& workFolder);

    // The same from bytes in memory; info and names may be null (file missing).
    ReadResult readData(const QByteArray* info, const QByteArray& system, const QByteArray* names,
                        const QByteArray& messages);

private:
    void readInfo(store::SessionRecord& session, const QByteArray& info) const;
    void readAreas(const QByteArray& system, const QByteArray* names);
    // False when the user cancelled.
    bool readMessages(const QByteArray& messages, ReadResult& result);
    // Decodes one message into item, with the area it names when that is new; false when its
    // header is damaged and the message is skipped. Runs on the pipeline's reading thread.
    bool decodeMessage(QByteArrayView header, QByteArrayView text, ImportItem& item);
    // A packet file's name as the user sees it in messages: upper case, with the system's id.
    QString displayName(const QString& prefix, const QString& extension) const;

    store::SessionDatabase& db_;
    const store::SettingsStore& settings_;
    ImportProgress& progress_;
    QDateTime now_;
    QString bbsId_;
    // The character set the information file names (Session.Charset).
    int charset_ = 0;
    QSet<int> knownAreas_;
};

} // namespace rilo::importer
