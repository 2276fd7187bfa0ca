#pragma once

#include "store/NavigationSet.h"
#include "store/SessionDatabase.h"
#include "store/SessionRecords.h"

#include <QList>
#include <QString>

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

    store::NavigationSet& navigation() { return navigation_; }

    // Tag of the node whose messages were listed last; 0 at first, -1 after a sort change
    // (forces the next area listing to rebuild the navigation set).
    int lastFolder() const { return lastFolder_; }
    void setLastFolder(int tag) { lastFolder_ = tag; }

private:
    store::SessionDatabase db_;
    store::NavigationSet navigation_;
    int lastFolder_ = 0;
};

} // namespace rilo::session
