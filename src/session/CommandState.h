#pragma once

#include <QString>

namespace rilo::session {

// Which message commands a listing enables; the menu item each flag drives is named beside it.
struct CommandState {
    bool undo = false; // mnuEditUndo
    // mnuEditUndo's caption: "&Kumoa Poista" in the trashcan, otherwise "Ei voi kumota".
    QString undoCaption = QStringLiteral("Ei voi kumota");
    bool markRead = false;      // mnuEditMarkRead
    bool markUnread = false;    // mnuEditMarkUnread
    bool selectAll = false;     // mnuEditSelectAll
    bool newMessage = false;    // mnuMsgNew
    bool replyToAll = false;    // mnuMsgReplyToAll
    bool reply = false;         // mnuMsgReply
    bool forward = false;       // mnuMsgForward
    bool deleteMessage = false; // mnuMsgDelete
    bool move = false;          // mnuMsgMove
    bool privateMark = false;   // mnuMsgPrivate

    bool operator==(const CommandState&) const = default;
};

} // namespace rilo::session
