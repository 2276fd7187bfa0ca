#pragma once

#include "compose/Outbox.h"
#include "compose/SendCheck.h"
#include "store/Dialogs.h"

#include <optional>

namespace rilo::compose {

// What "Lähetä viesti" does with the editor's message: checks it, files a new one in the outbox
// or rewrites the one being edited, and when that one has gone meanwhile (deleted or sent)
// offers to keep the text as a new message rather than lose it. Every question and refusal goes
// through dialogs.
class MessageFiler {
public:
    struct Result {
        bool filed = false;
        // The field that needs the user's attention after a failed check.
        SendCheck::Field field = SendCheck::Field::None;
        // The Index of a message filed anew in place of one that had gone.
        std::optional<qint64> newIndex;
    };

    MessageFiler(Outbox& outbox, store::Dialogs& dialogs);

    // Throws store::DatabaseError when the session cannot be written; nothing is then filed.
    Result file(const OutgoingMessage& message);

    // The outbox message to edit; nullopt, after telling the user why, when it cannot be read or
    // is no longer in the outbox.
    std::optional<OutgoingMessage> open(qint64 index);

private:
    Outbox& outbox_;
    store::Dialogs& dialogs_;
};

} // namespace rilo::compose
