#pragma once

#include "import/MessageTally.h"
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
// the personal view, and whether a reply packet has anything to carry. Read in one pass over the
// messages: without an index every pass reads the whole file, bodies included, so a big session
// is read once, not once for each figure.
struct FolderCounts {
    QHash<int, MessageCount> areas; // by area number; an area without messages is absent
    MessageCount inbox;
    MessageCount personal;
    // A message in the outbox or a decision (delete, move, private mark) not yet sent.
    bool replyWork = false;

    MessageCount area(int nbr) const { return areas.value(nbr); }

    bool operator==(const FolderCounts&) const = default;

    // personalNames: the names a personal message may be addressed to (FolderListing).
    static FolderCounts read(store::SessionDatabase& db, const QStringList& personalNames);
    // The same figures from what an import tallied while storing a new session.
    static FolderCounts fromTally(const importer::MessageTally& tally,
                                  const QStringList& personalNames);
};

} // namespace rilo::session
