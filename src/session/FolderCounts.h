#pragma once

#include "store/SessionDatabase.h"

#include <QHash>
#include <QStringList>

namespace rilo::session {

// Unread and total messages of one node; unread counts the messages not read here (the local
// Read field), whatever the packet's read marks say.
struct MessageCount {
    int unread = 0;
    int total = 0;

    bool operator==(const MessageCount&) const = default;
};

// The message counts the folder tree shows: each area's incoming messages, the whole inbox and
// the personal view. Read in one grouped pass over the messages (and one for the personal
// view), so a tree can be refreshed after every change without rebuilding it.
struct FolderCounts {
    QHash<int, MessageCount> areas; // by area number; an area without messages is absent
    MessageCount inbox;
    MessageCount personal;

    MessageCount area(int nbr) const { return areas.value(nbr); }

    // personalNames: the names a personal message may be addressed to (FolderListing).
    static FolderCounts read(store::SessionDatabase& db, const QStringList& personalNames);
};

} // namespace rilo::session
