#pragma once

#include "compose/OutgoingMessage.h"
#include "store/Dialogs.h"

#include <QString>

namespace rilo::compose {

// The checks a message passes before it is filed, in the order the user sees them.
class SendCheck {
public:
    enum class Field { None, From, To, Area, Subject, Body };

    struct Result {
        // The field that needs the user's attention; None when the message may be sent.
        Field field = Field::None;
        QString message;
        store::Dialogs::Icon icon = store::Dialogs::Icon::Exclamation;

        bool ok() const { return field == Field::None; }
    };

    // Stops at the first failure. Empty means no characters at all: a blank is text.
    static Result check(const OutgoingMessage& message);
};

} // namespace rilo::compose
