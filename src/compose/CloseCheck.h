#pragma once

#include "compose/OutgoingMessage.h"
#include "store/Dialogs.h"

#include <QSet>
#include <QString>

namespace rilo::compose {

// What closing an editor window asks. A message the user has not touched since the window
// opened (a new message, a reply that is only its quote, a forward) closes without a question;
// otherwise the save question's Enter answers Yes only when the message could go as it is: a
// recipient, a subject and text the user wrote, not only what the program put in.
class CloseCheck {
public:
    // started is the message as the window opened with it; programText is the part of its body
    // the program wrote (a quote, a forwarded text), empty when all of it is the user's.
    void start(const OutgoingMessage& started, const QString& programText);

    // Every field is as the window opened with it.
    bool untouched(const OutgoingMessage& now) const;
    store::Dialogs::Answer preferredAnswer(const OutgoingMessage& now) const;

private:
    OutgoingMessage started_;
    // The non-blank lines the program wrote; any other non-blank line is the user's.
    QSet<QString> programLines_;
};

} // namespace rilo::compose
