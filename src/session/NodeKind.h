#pragma once

namespace rilo::session {

// The kinds of folder tree node; each value is the node's Tag. Inbox to Trashcan equal the
// folder codes of their folders.
enum class NodeKind : int {
    Root = -1,
    Inbox = 0,
    Outbox = 1,
    Sent = 2,
    Trashcan = 3,
    Personal = 4,
    Area = 5,
    // "Tiedotteet": the texts the packet brought, and one of them; they list no messages.
    Texts = 6,
    Text = 7
};

} // namespace rilo::session
