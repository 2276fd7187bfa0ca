#include "HitNavigator.h"

#include "store/SessionCodes.h"

namespace rilo::session {

using namespace Qt::StringLiterals;

bool HitNavigator::positionOn(OpenSession& session, const SortOrder& order, qint64 key) {
    const std::optional<store::MessageRecord> message = session.database().message(key);
    if (!message || message->folder != store::folder::Incoming)
        return false;
    if (session.navigation().moveTo(key))
        return true;

    store::Statement s = session.database().database().prepare(
        uR"(SELECT "Index" FROM "Messages" WHERE "Folder" = %1 AND "Area" = ? )"
        uR"(ORDER BY %2, "Index" ASC)"_s.arg(store::folder::Incoming)
            .arg(order.orderBy()));
    s.bind(1, message->area);
    QList<qint64> keys;
    while (s.next())
        keys.append(s.columnInt64(0));
    session.replaceNavigation(store::NavigationSet(std::move(keys)));
    // The main window's next area listing must build its own set again.
    session.setLastFolder(-1);
    return session.navigation().moveTo(key);
}

} // namespace rilo::session
