#pragma once

#include "store/SessionRecords.h"

#include <QByteArray>
#include <QList>

namespace rilo::store {
class SettingsStore;
} // namespace rilo::store

namespace rilo::reply {

// The text files of an OMEN reply that come from the settings and the area table rather than
// from messages. Lines end with CR LF.
struct OmenReplyLists {
    // The junk-mail rules whose first clause tests the sender, one value a line, and those whose
    // first clause tests the subject. The rules are walked in order up to the first empty one;
    // rules on the recipient or the message text go nowhere. Values are written in the mail
    // system's character set, in which it compares them with its messages.
    QByteArray senders;
    QByteArray subjects;

    // charset: the session's Charset.
    static OmenReplyLists fromFilters(const store::SettingsStore& settings, int charset);

    // The numbers of the selected areas (Status bit 64) in table order, one a line.
    static QByteArray selectedAreas(const QList<store::AreaRecord>& areas);
};

} // namespace rilo::reply
