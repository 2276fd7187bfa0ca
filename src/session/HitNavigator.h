#pragma once

#include "OpenSession.h"
#include "SortOrder.h"

namespace rilo::session {

// Brings a search hit into the viewer's reach: positions the navigation set on it. A hit the
// set does not hold gets a set of its own area's incoming messages in the list's sort order, so
// that paging on from it walks that area.
class HitNavigator {
public:
    // False when the message is gone or is no longer in the incoming folder; the set is then
    // left as it was.
    static bool positionOn(OpenSession& session, const SortOrder& order, qint64 key);
};

} // namespace rilo::session
