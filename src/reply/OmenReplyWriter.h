#pragma once

#include "ReplyWriteResult.h"
#include "import/ImportProgress.h"

#include <QString>

namespace rilo::store {
class SessionDatabase;
class SettingsStore;
} // namespace rilo::store

namespace rilo::reply {

// Writes the reply files of an OMEN session: the header file "header" + id + ".bbs" with one
// 150-byte record per copy of a new message and per pending decision, a body file
// "msg" + id + nn + ".txt" per copy of a new message (nn: the records before it), the junk-mail
// lists "Trash" + id + ".pst" and "Wordskip.pst" and, when the mail system lets the user choose
// areas, "Select" + id + ".cnf". id is the session's BBSid.
class OmenReplyWriter {
public:
    OmenReplyWriter(store::SessionDatabase& db, const store::SettingsStore& settings,
                    importer::ImportProgress& progress);

    // Writes the reply files into folder (ends with "/") from the outbox records (Folder 1) in
    // "Index" order: Data -1 is a new message, Data above -1 a pending decision (Status bits
    // 1024, 8192, 2048, 4096). A header file and body files already in folder (an earlier reply
    // not yet uploaded) are kept: the new records follow the earlier ones and the new body files
    // take the numbers after them. The junk-mail and area lists are written anew.
    //
    // Every file is replaced only once it is complete. On failure the result carries a Finnish
    // message, the body files this call made are removed and the earlier header file is as it
    // was. written counts the header records this call added. Database failures throw.
    ReplyWriteResult write(const QString& folder);

private:
    store::SessionDatabase& db_;
    const store::SettingsStore& settings_;
    importer::ImportProgress& progress_;
};

} // namespace rilo::reply
