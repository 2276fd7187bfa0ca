#pragma once

#include "store/SessionRecords.h"

#include <QList>
#include <QString>

#include <functional>

namespace rilo::store {
class Dialogs;
class SessionDatabase;
} // namespace rilo::store

namespace rilo::session {

// The message commands on every message chosen in a list, one key after another. A database
// fault (a row another window changed, a failing file) stops the batch and is reported to the
// user; false then tells the caller to read the list again.
class SelectionCommands {
public:
    SelectionCommands(store::SessionDatabase& db, store::Dialogs& dialogs);

    struct Deleted {
        bool ok = true;
        // At least one message was deleted from this session only (a QWK area takes no
        // deletes).
        bool hereOnly = false;
    };
    Deleted deleteAll(const QList<qint64>& keys);
    // Asks for each message's target area (chooseTarget gets the areas by name and returns the
    // move dialog's tag: "area" + number, or anything else to stop).
    bool moveAll(const QList<qint64>& keys,
                 const std::function<QString(const QList<store::AreaRecord>&)>& chooseTarget);
    bool togglePrivateAll(const QList<qint64>& keys);
    bool markAll(const QList<qint64>& keys, bool read);

private:
    store::SessionDatabase& db_;
    store::Dialogs& dialogs_;
};

} // namespace rilo::session
