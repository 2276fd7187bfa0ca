#pragma once

#include "store/ContactsDatabase.h"
#include "store/SessionRecords.h"

#include <QList>
#include <QStringList>

namespace rilo::compose {

// What an area allows for the private mark.
enum class PrivateRule {
    // Public and private allowed: the mark is free and keeps its state.
    Free,
    // Private only: the mark is set and cannot be changed.
    ForcedOn,
    // Public only: the mark is cleared and cannot be changed.
    ForcedOff,
    // The area names neither: the mark stays as it is, enabled or not.
    Unchanged,
};

struct AreaRules {
    // Another name than the user's own may be chosen as the sender.
    bool senderEnabled = false;
    PrivateRule privateMark = PrivateRule::Unchanged;
};

// The lists and limits an editor window starts with, and the rules of a chosen area.
class EditorSetup {
public:
    // The user's name first, then the aliases (stored one a line); empty entries are left out.
    static QStringList senders(const QString& user, const QString& aliases);

    // The names of every mailing list and of every entry whose BBS contains bbsName (letter case
    // ignored), in Finnish order. No contacts book gives an empty list.
    static QStringList recipients(store::ContactsDatabase* contacts, const QString& bbsName);

    // The areas where messages may be written, in table order.
    static QList<store::AreaRecord> writableAreas(const QList<store::AreaRecord>& areas);

    // The longest subject the user may type; 0 for no limit. QWK 25, OMEN 72, at least 60 when
    // the mail system reads the extended header lines.
    static int subjectLimit(const store::SessionRecord& session);

    // What the Status bits of a chosen area allow.
    static AreaRules areaRules(int areaStatus);
};

} // namespace rilo::compose
