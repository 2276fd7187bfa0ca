#pragma once

#include "store/SessionDatabase.h"
#include "store/SessionRecords.h"

#include <QList>

namespace rilo::session {

// The user's decisions on single messages: delete, undo delete, move, private mark, read
// marks. Each reads the record by its key, changes it and stores it; nothing is refreshed.
// A key that names no message changes nothing.
class MessageCommands {
public:
    explicit MessageCommands(store::SessionDatabase& db);

    enum class Deletion {
        None,     // nothing changed
        Deleted,  // deleted, with a pending delete where the mail system takes one
        HereOnly, // deleted from this session only: the mail system hears nothing of it
    };

    // Outbox → deleted folder; inbox → deleted folder with a pending delete (Data 0, bit 1024)
    // that replaces any pending move or private-mark change: the message is back in the area it
    // came from. A QWK system takes no delete commands: a received message of a QWK session in
    // an area that takes none goes to the deleted folder with nothing pending
    // (msgdata::DeletedHere). Sent → removed (listed nowhere); any other folder unchanged.
    Deletion deleteMessage(qint64 index);
    // Undoes a delete: a received message returns to the inbox as received, with nothing
    // pending; anything else returns to the outbox.
    void restoreMessage(qint64 index);
    // Whether deleting a received message of an area with this status keeps the delete in the
    // session: in a QWK session, an area that takes no delete commands. Such a delete is
    // offered where the mail system's own delete is not.
    static bool deletesHereOnly(int sessionFormat, int areaStatus);
    // Moves an inbox message to the area numbered targetArea (already chosen by the user).
    // Data keeps the area the message is in on the mail system; the one move bit says whether
    // the private mark then differs from the received one (the shown mark is kept unless the
    // target takes only the other kind). Moving back to that area cancels the move and any
    // change of the private mark (Data -1). A message outside the inbox, a target that is no
    // area, or the area the unmoved message is already in changes nothing.
    void moveMessage(qint64 index, int targetArea);
    // Flips the private mark of a received message in the inbox whose area allows both public
    // and private messages; anything else changes nothing.
    void togglePrivate(qint64 index);
    // Store Read = true (false) for every key in one statement; an empty list does nothing.
    void markRead(const QList<qint64>& indexes);
    void markUnread(const QList<qint64>& indexes);

    // The areas the move dialog offers: every area, ordered by name (Finnish collation).
    QList<store::AreaRecord> areasByName();

private:
    void setRead(const QList<qint64>& indexes, bool read);

    store::SessionDatabase& db_;
};

} // namespace rilo::session
