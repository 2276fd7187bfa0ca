#pragma once

#include <QString>

namespace rilo::store {
class SessionDatabase;
}

namespace rilo::importer {

// What a session about to be replaced held that the mail system has not yet received.
struct CarryOverResult {
    // False when the old file could not be read as a session (nothing was carried).
    bool readable = true;
    // False when a reply save of the old session was cut short and could not be repaired.
    bool repaired = true;
    // Outbox messages copied into the new session.
    int carried = 0;
    // Messages of the sent folder copied into the new session.
    int sent = 0;
    // Outbox messages of another mail system, left in the old file.
    int leftBehind = 0;
    // Decisions not yet sent (deletes, moves, private marks), left in the old file.
    int decisions = 0;
};

// Copies the unsent outbox messages and the sent folder of the session file oldPath into the new
// session of the same mail system, keeping each message's area number (an area the new packet
// lacks keeps its number, and the message stays listed in its folder). A reply save of the old
// session that was cut short is repaired first, so that no message is carried that already went
// out. Failures of the database engine on a readable old file pass through as store::DatabaseError.
CarryOverResult carryOutbox(const QString& oldPath, store::SessionDatabase& newSession);

} // namespace rilo::importer
