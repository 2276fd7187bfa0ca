#pragma once

#include "store/NavigationSet.h"
#include "store/SessionDatabase.h"
#include "store/SessionRecords.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace rilo::session {

// The shared state of the one open session: its database connection, the navigation set the
// viewer pages through, and the Tag of the last listed tree node. Lives until another session
// is opened.
class OpenSession {
public:
    // Opens the session file. Throws store::DatabaseError when it cannot be opened or is not a
    // session.
    explicit OpenSession(const QString& path);
    OpenSession(const OpenSession&) = delete;
    OpenSession& operator=(const OpenSession&) = delete;

    store::SessionDatabase& database() { return db_; }
    const QString& path() const { return db_.path(); }

    // The Session row, read afresh (the properties dialog may have changed it).
    store::SessionRecord record();
    // The areas in table order.
    QList<store::AreaRecord> areas();

    // The navigation set. A listing may leave it to be built when it is first needed (a whole
    // inbox in sort order costs more than the list the user clicked for); this builds it then.
    store::NavigationSet& navigation();
    // Replaces the navigation set by one that build() makes on first use, positioned on
    // position when that key is in it.
    void deferNavigation(std::function<store::NavigationSet()> build,
                         std::optional<qint64> position);
    void replaceNavigation(store::NavigationSet set);
    // While the set is deferred: moves the position it will get.
    bool navigationDeferred() const { return bool(deferred_); }
    void setDeferredPosition(std::optional<qint64> position) { deferredPosition_ = position; }

    // Tag of the node whose messages were listed last; 0 at first, -1 after a sort change
    // (forces the next area listing to rebuild the navigation set).
    int lastFolder() const { return lastFolder_; }
    void setLastFolder(int tag) { lastFolder_ = tag; }

private:
    store::SessionDatabase db_;
    store::NavigationSet navigation_;
    std::function<store::NavigationSet()> deferred_;
    std::optional<qint64> deferredPosition_;
    int lastFolder_ = 0;
};

} // namespace rilo::session
