#pragma once

#include <QString>
#include <QStringList>

namespace rilo::reply {

// What a reply writer hands back to the reply builder.
struct ReplyWriteResult {
    bool ok = true;
    // A Finnish message for the user when !ok (for example when the disk is full).
    QString error;
    // "ABC.rep; ABC.msg": the first entry names the archive to make, the others the files to pack.
    QString fileList;
    // The same entries as a list, so that a ";" inside a name stays part of it.
    QStringList files;
    // QWK: header blocks (message copies) written by this call.
    int written = 0;
};

} // namespace rilo::reply
