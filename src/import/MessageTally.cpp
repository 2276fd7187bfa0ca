#include "MessageTally.h"

#include "store/SessionCodes.h"

namespace rilo::importer {

void MessageTally::add(const store::EncodedMessage& message) {
    if (message.folder == store::folder::Outbox || message.data > -1)
        replyWork = true;
    if (message.folder != store::folder::Incoming)
        return;
    const int unread = message.read ? 0 : 1;
    Count& area = areas[message.area];
    ++area.total;
    area.unread += unread;
    Count& recipient = recipients[message.to];
    ++recipient.total;
    recipient.unread += unread;
}

} // namespace rilo::importer
