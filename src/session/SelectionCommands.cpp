#include "SelectionCommands.h"

#include "MessageCommands.h"
#include "store/Dialogs.h"
#include "store/SessionDatabase.h"

namespace rilo::session {

SelectionCommands::SelectionCommands(store::SessionDatabase& db, store::Dialogs& dialogs)
    : db_(db)
    , dialogs_(dialogs) {}

SelectionCommands::Deleted SelectionCommands::deleteAll(const QList<qint64>& keys) {
    Deleted result;
    try {
        MessageCommands commands(db_);
        for (const qint64 key : keys) {
            if (commands.deleteMessage(key) == MessageCommands::Deletion::HereOnly)
                result.hereOnly = true;
        }
    } catch (const store::DatabaseError& error) {
        dialogs_.databaseError(QStringLiteral("Viestiä ei voitu poistaa"), error);
        result.ok = false;
    }
    return result;
}

bool SelectionCommands::moveAll(
    const QList<qint64>& keys,
    const std::function<QString(const QList<store::AreaRecord>&)>& chooseTarget) {
    try {
        MessageCommands commands(db_);
        for (const qint64 key : keys) {
            const QString tag = chooseTarget(commands.areasByName());
            if (!tag.startsWith(QStringLiteral("area")))
                break;
            bool ok = false;
            const int target = tag.mid(4).toInt(&ok);
            if (ok)
                commands.moveMessage(key, target);
        }
    } catch (const store::DatabaseError& error) {
        dialogs_.databaseError(QStringLiteral("Viestiä ei voitu siirtää"), error);
        return false;
    }
    return true;
}

bool SelectionCommands::togglePrivateAll(const QList<qint64>& keys) {
    try {
        MessageCommands commands(db_);
        for (const qint64 key : keys)
            commands.togglePrivate(key);
    } catch (const store::DatabaseError& error) {
        dialogs_.databaseError(QStringLiteral("Viestin yksityisyyttä ei voitu muuttaa"), error);
        return false;
    }
    return true;
}

bool SelectionCommands::markAll(const QList<qint64>& keys, bool read) {
    try {
        MessageCommands commands(db_);
        if (read)
            commands.markRead(keys);
        else
            commands.markUnread(keys);
    } catch (const store::DatabaseError& error) {
        dialogs_.databaseError(QStringLiteral("Viestiä ei voitu merkitä"), error);
        return false;
    }
    return true;
}

} // namespace rilo::session
