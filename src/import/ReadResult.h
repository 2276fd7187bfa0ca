#pragma once

#include "MessageTally.h"

#include <QString>
#include <QStringList>

namespace rilo::importer {

// The outcome of a packet reader. A failed read carries one Finnish message for the user; a read
// that succeeded may still carry notes on damage it passed over (told to the user afterwards).
struct ReadResult {
    bool ok = true;
    QString error;
    QStringList notes;
    int messagesRead = 0;
    // The packet came from a QWKE system (it carried TOREADER.EXT or HEADERS.DAT): replies to it
    // may carry long header lines.
    bool qwke = false;
    // The stored messages' figures for the folder tree.
    MessageTally tally;

    static ReadResult failure(const QString& message) {
        ReadResult r;
        r.ok = false;
        r.error = message;
        return r;
    }
};

} // namespace rilo::importer
