#pragma once

#include "store/SessionDatabase.h"

#include <QByteArray>
#include <QHash>

namespace rilo::importer {

// The figures the folder tree shows, tallied while an import stores its messages, so that the
// window can show a new session without reading it through once more.
struct MessageTally {
    struct Count {
        int unread = 0;
        int total = 0;
    };
    // Incoming messages by area number, and by recipient as stored (the "To" text in UTF-8).
    QHash<int, Count> areas;
    QHash<QByteArray, Count> recipients;
    // A message in the outbox or a decision not yet sent.
    bool replyWork = false;

    void add(const store::EncodedMessage& message);
};

} // namespace rilo::importer
