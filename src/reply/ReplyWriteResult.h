#pragma once

#include <QString>

namespace rilo::reply {

// What a reply writer hands back to the reply builder.
struct ReplyWriteResult {
    bool ok = true;
    // A Finnish message for the user when !ok (for example when the disk is full).
    QString error;
    // "ABC.rep; ABC.msg": the first entry names the archive to make, the others the files to pack.
    QString fileList;
    // QWK: header blocks (message copies) written by this call.
    int written = 0;
};

} // namespace rilo::reply
