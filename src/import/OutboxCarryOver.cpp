#include "OutboxCarryOver.h"

#include "store/ReplyJournal.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"

#include <memory>

namespace rilo::importer {

CarryOverResult carryOutbox(const QString& oldPath, store::SessionDatabase& newSession) {
    CarryOverResult result;
    std::unique_ptr<store::SessionDatabase> opened;
    try {
        opened = std::make_unique<store::SessionDatabase>(oldPath);
    } catch (const store::DatabaseError&) {
        result.readable = false;
        return result;
    }
    store::SessionDatabase& old = *opened;
    {
        if (store::ReplyJournal(oldPath).recover(old) == store::ReplyJournal::Outcome::Failed) {
            result.repaired = false;
            return result;
        }
        const store::SessionRecord was = old.session();
        const store::SessionRecord now = newSession.session();
        const bool sameSystem = was.bbsName == now.bbsName && was.format == now.format;

        store::Statement held =
            old.database().prepare(R"(SELECT count(*) FROM "Messages" WHERE "Data" > -1)");
        if (held.next())
            result.decisions = held.columnInt(0);

        store::Statement outbox = old.database().prepare(
            QStringLiteral(R"(SELECT %1 FROM "Messages" WHERE "Folder" = 1 AND "Data" = -1 )"
                           R"(ORDER BY "Index")")
                .arg(QLatin1String(store::SessionDatabase::messageColumns())));
        store::Transaction transaction(newSession.database());
        while (outbox.next()) {
            if (!sameSystem) {
                ++result.leftBehind;
                continue;
            }
            store::MessageRecord message = store::SessionDatabase::readMessage(outbox);
            message.index = 0;
            newSession.addMessage(message);
            ++result.carried;
        }
        // The user's record of what went out stays with the mail system's session.
        if (sameSystem) {
            store::Statement sent = old.database().prepare(
                QStringLiteral(R"(SELECT %1 FROM "Messages" WHERE "Folder" = 2 ORDER BY "Index")")
                    .arg(QLatin1String(store::SessionDatabase::messageColumns())));
            while (sent.next()) {
                store::MessageRecord message = store::SessionDatabase::readMessage(sent);
                message.index = 0;
                newSession.addMessage(message);
                ++result.sent;
            }
        }
        transaction.commit();
    }
    return result;
}

} // namespace rilo::importer
