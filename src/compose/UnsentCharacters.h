#pragma once

#include "compose/OutgoingMessage.h"
#include "store/SessionRecords.h"
#include "store/SettingsStore.h"

#include <QString>

namespace rilo::compose {

// The characters of a message that will not reach its mail system as themselves: what the
// system's character set cannot hold is written as "?". A QWK system that reads HEADERS.DAT in
// replies gets such a message in UTF-8, and one whose set is UTF-8 gets everything, so for those
// there are none.
class UnsentCharacters {
public:
    // Each character once, in the order of sender, recipients, subject and text.
    static QString find(const OutgoingMessage& message, const store::SessionRecord& session,
                        const store::SettingsStore& settings);

    // The question the editor asks before sending; characters as find() gives them.
    static QString question(const QString& characters, const QString& bbsName);
};

} // namespace rilo::compose
