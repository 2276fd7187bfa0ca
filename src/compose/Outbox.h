#pragma once

#include "compose/FormatCodeExpander.h"
#include "compose/OutgoingMessage.h"
#include "store/Clock.h"
#include "store/SessionDatabase.h"
#include "store/SettingsStore.h"

#include <optional>

namespace rilo::compose {

// Files the editor's messages in the outbox folder of the session and reads them back for
// editing. A message is never stored without an area.
class Outbox {
public:
    enum class Body {
        // A new message: the body becomes the expanded message format.
        ExpandFormat,
        // The body is stored as shown; it went through the message format when first filed.
        AsShown,
    };
    enum class UpdateResult { Updated, RecordGone, NoArea };

    Outbox(store::SessionDatabase& db, const store::SettingsStore& settings,
           const store::Clock& clock, const FormatCodeExpander& expander);

    // Adds a new outbox record dated now (to the minute), unread, with nothing pending and
    // ChainPrev from the reference. Returns its Index; nullopt (nothing stored) without an area.
    std::optional<qint64> StoreOutgoingMessage(const OutgoingMessage& message,
                                               Body body = Body::ExpandFormat);

    // Rewrites Status, Area, From, To, Subj and Body of the outbox record message.index, the
    // body as shown. Date, ChainPrev, Data and Read stay. RecordGone when no outbox record has
    // that Index any more (deleted or sent meanwhile): then no record is changed.
    UpdateResult UpdateOutgoingMessage(const OutgoingMessage& message);

    // The outbox record with this Index as editor fields; nullopt when it is not in the outbox.
    std::optional<OutgoingMessage> read(qint64 index);

private:
    store::SessionDatabase& db_;
    const store::SettingsStore& settings_;
    const store::Clock& clock_;
    const FormatCodeExpander& expander_;
};

} // namespace rilo::compose
