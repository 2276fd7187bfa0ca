#pragma once

#include "ShownMessage.h"

#include "store/SessionRecords.h"

#include <QDateTime>
#include <QSet>
#include <QString>

namespace rilo::session {

class OpenSession;

// The viewer's work on the open session's navigation set, without a window: what showing the
// current record means, stepping to the previous and next record, and following the reply chain
// within the shown message's area. The set's current record is always the shown message.
class ViewerNavigator {
public:
    explicit ViewerNavigator(OpenSession& session);

    // Computes what the viewer shows for the current record. Previous and next are found by
    // stepping the set forward and back; the set ends on the same record it started on.
    ShownMessage show();
    // What is shown for the message key, wherever the set stands: the message's fields and
    // commands without the set's previous, next and position. The set is not touched.
    ShownMessage describe(qint64 key);

    // Step one record back (forward). False, with the set unchanged, when there is none.
    bool previous();
    bool next();

    // Search the set forward (backward) from the current record for the message of the same
    // area whose Nbr is the current message's ChainNext (ChainPrev). When found the set is
    // positioned on it; otherwise the current record stays the shown one and false is returned.
    bool chainNext();
    bool chainPrevious();

    // The keys of the messages of message's area whose Nbr is its ChainNext (forward) or
    // ChainPrev; several messages may share a number, the caller's order picks among them.
    QSet<qint64> chainKeys(const store::MessageRecord& message, bool forward);

    // "tiistai 15. joulukuuta 2026": the full weekday name, a blank and the long date.
    static QString longDate(const QDateTime& date);
    // Status bit 2, inverted by bit 8192 (changed by the user) and again by bit 4096 (changed
    // by a move).
    static bool privateAsShown(int status);

private:
    bool followChain(bool forward);
    void describeInto(ShownMessage& shown, qint64 key);

    OpenSession& session_;
};

} // namespace rilo::session
