#include "OutboxCarryOver.h"

#include "store/ReplyJournal.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"

#include <QHash>
#include <QList>

#include <memory>
#include <utility>

namespace rilo::importer {
namespace {

using store::msgstatus::DeletePending;
using store::msgstatus::MovePending;
using store::msgstatus::MovePrivateChanged;

// The state of a received message that is the user's own.
struct ReceivedState {
    int folder = 0;
    int area = 0;
    int nbr = 0;
    int status = 0;
    int data = store::msgdata::NoChange;
    bool read = false;
};

// The area a received message is in on the mail system: a pending move keeps it in Data.
int systemArea(const ReceivedState& m) {
    const bool moved = (m.status & (MovePending | MovePrivateChanged)) != 0;
    return moved && !(m.status & DeletePending) && m.data >= 0 ? m.data : m.area;
}

const char* const kReceived = R"(SELECT "Index", "Folder", "Area", "Nbr", "Status", "Data", "Read"
    FROM "Messages" WHERE "Folder" IN (0, 3) ORDER BY "Index")";

// Gives the received messages of the new session the state they had in the old one. Messages
// are paired by area and number; where a number repeats in an area, in the order stored.
int carryReceivedState(store::SessionDatabase& old, store::SessionDatabase& now) {
    QHash<std::pair<int, int>, QList<qint64>> fresh;
    store::Statement received = now.database().prepare(kReceived);
    while (received.next())
        fresh[{received.columnInt(2), received.columnInt(3)}].append(received.columnInt64(0));

    // The new text is stored plain, so its ROT-13 state stays the new one.
    store::Statement update = now.database().prepare(
        QStringLiteral(R"(UPDATE "Messages" SET "Folder" = ?, "Area" = ?, "Data" = ?, "Read" = ?,
            "Status" = (? & ~%1) | ("Status" & %1) WHERE "Index" = ?)")
            .arg(store::msgstatus::Rot13));
    store::Statement was = old.database().prepare(kReceived);
    int matched = 0;
    while (was.next()) {
        const ReceivedState state{was.columnInt(1), was.columnInt(2), was.columnInt(3),
                                  was.columnInt(4), was.columnInt(5), was.columnBool(6)};
        auto found = fresh.find({systemArea(state), state.nbr});
        if (found == fresh.end() || found->isEmpty())
            continue;
        update.reset();
        update.bindAll(state.folder, state.area, state.data, state.read, state.status,
                       found->takeFirst());
        update.run();
        ++matched;
    }
    return matched;
}

} // namespace

CarryOverResult carryOutbox(const QString& oldPath, store::SessionDatabase& newSession,
                            CarryMode mode) {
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
        const bool everything = mode == CarryMode::Everything;
        // Read again in another character set, the system's name may read differently.
        const bool sameSystem =
            everything || (was.bbsName == now.bbsName && was.format == now.format);

        store::Statement held =
            old.database().prepare(R"(SELECT count(*) FROM "Messages" WHERE "Data" > -1)");
        if (held.next() && !everything)
            result.decisions = held.columnInt(0);

        store::Statement outbox = old.database().prepare(
            QStringLiteral(R"(SELECT %1 FROM "Messages" WHERE %2 ORDER BY "Index")")
                .arg(QLatin1String(store::SessionDatabase::messageColumns()),
                     everything ? QStringLiteral(R"("Folder" NOT IN (0, 2, 3))")
                                : QStringLiteral(R"("Folder" = 1 AND "Data" = -1)")));
        store::Transaction transaction(newSession.database());
        while (outbox.next()) {
            if (!sameSystem) {
                ++result.leftBehind;
                continue;
            }
            store::MessageRecord message = store::SessionDatabase::readMessage(outbox);
            message.index = 0;
            newSession.addMessage(message);
            if (message.folder == store::folder::Outbox)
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
        if (everything)
            result.matched = carryReceivedState(old, newSession);
        transaction.commit();
    }
    return result;
}

} // namespace rilo::importer
