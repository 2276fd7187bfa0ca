#pragma once

#include "ReplyWriteResult.h"
#include "import/ImportProgress.h"
#include "store/SessionRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace rilo::store {
class SessionDatabase;
} // namespace rilo::store

namespace rilo::reply {

// Writes the new messages of a QWK session's outbox as the reply message file BBSid + ".msg":
// 128-byte blocks, a title block first, then one header block and the text blocks for every
// addressee of every message.
class QwkReplyWriter {
public:
    // qwke: the mail system reads QWKE header lines, so long fields go out whole. utf8: it
    // reads HEADERS.DAT in replies, so messages that code page 437 cannot hold go out in UTF-8
    // with their sections of HEADERS.DAT (appended to one already in folder).
    QwkReplyWriter(store::SessionDatabase& db, importer::ImportProgress& progress,
                   bool qwke = false, bool utf8 = false);

    // Writes BBSid + ".msg" into folder (ends with "/") from the outbox messages (Folder 1) that
    // hold no pending decision, in "Index" order. An earlier reply file of that name in folder
    // (not yet uploaded) is kept and the new messages are appended to it. The file is replaced
    // only once it is complete: on failure the folder is as it was.
    ReplyWriteResult write(const QString& folder);

private:
    // Reads the reply file still waiting for upload at path and counts its message headers.
    // Returns a Finnish message when it cannot be read, belongs to another mail system or is
    // damaged.
    static QString loadEarlier(const QString& path, const QString& bbsId, QByteArray* bytes,
                               int* headers);
    QList<store::MessageRecord> newMessages();

    store::SessionDatabase& db_;
    importer::ImportProgress& progress_;
    bool qwke_;
    bool utf8_;
};

} // namespace rilo::reply
