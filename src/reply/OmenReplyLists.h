#pragma once

#include "store/SessionRecords.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace rilo::store {
class SettingsStore;
} // namespace rilo::store

namespace rilo::reply {

// The text files of an OMEN reply that come from the settings and the area table rather than
// from messages. Lines end with CR LF.
struct OmenReplyLists {
    // The junk-mail rules that test only the sender, one value a line, and those that test only
    // the subject: the mail system's lists hold single senders and single subject texts, so a
    // rule with more conditions (or on the recipient or the text) is applied at import only.
    // The rules are walked in order up to the first empty one. Values are written in the mail
    // system's character set, in which it compares them with its messages.
    QByteArray senders;
    QByteArray subjects;

    // charset: the session's Charset.
    static OmenReplyLists fromFilters(const store::SettingsStore& settings, int charset);

    // For each rule in the stored form, in order: whether it goes to the mail system.
    static QList<bool> sentRules(const QStringList& storedRules);

    // The numbers of the selected areas (Status bit 64) in table order, one a line.
    static QByteArray selectedAreas(const QList<store::AreaRecord>& areas);
};

} // namespace rilo::reply
