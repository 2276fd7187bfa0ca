#include "MessageCommands.h"

#include "store/SessionCodes.h"

#include <QStringList>

namespace rilo::session {
namespace {

using namespace Qt::StringLiterals;
namespace folder = store::folder;
namespace msgstatus = store::msgstatus;
namespace msgdata = store::msgdata;
namespace areastatus = store::areastatus;

constexpr int kMoveBits = msgstatus::MovePending | msgstatus::MovePrivateChanged;
constexpr int kBothKinds = areastatus::PublicAllowed | areastatus::PrivateAllowed;

// The move bit for a message arriving in an area: 4096 when the area does not take the
// message's kind but takes the other one (the mail system changes the private mark), else 2048.
int moveBit(int messageStatus, int areaStatus) {
    const bool publicOnly = (areaStatus & kBothKinds) == areastatus::PublicAllowed;
    const bool privateOnly = (areaStatus & kBothKinds) == areastatus::PrivateAllowed;
    if ((messageStatus & msgstatus::Public) && privateOnly)
        return msgstatus::MovePrivateChanged;
    if ((messageStatus & msgstatus::Private) && publicOnly)
        return msgstatus::MovePrivateChanged;
    return msgstatus::MovePending;
}

// A message whose private mark was changed or that was moved must stay pending (Data above -1)
// so that the next reply packet carries the decision; one with nothing left pending is plain
// again. A moved message keeps the origin it holds in Data.
void settlePendingMark(store::MessageRecord& m) {
    constexpr int decisions = kMoveBits | msgstatus::PrivateChanged;
    if (m.status & decisions) {
        if (m.data == msgdata::NoChange)
            m.data = m.area;
    } else if (!(m.status & msgstatus::DeletePending)) {
        m.data = msgdata::NoChange;
    }
}

} // namespace

MessageCommands::MessageCommands(store::SessionDatabase& db)
    : db_(db) {}

void MessageCommands::deleteMessage(qint64 index) {
    std::optional<store::MessageRecord> m = db_.message(index);
    if (!m)
        return;
    switch (m->folder) {
    case folder::Outbox:
        m->folder = folder::Deleted;
        break;
    case folder::Incoming:
        // The deletion waits for the next reply packet.
        m->data = msgdata::Deleted;
        m->status |= msgstatus::DeletePending;
        m->folder = folder::Deleted;
        break;
    case folder::Sent:
        m->folder = folder::Removed;
        break;
    default:
        return;
    }
    db_.updateMessage(*m);
}

void MessageCommands::restoreMessage(qint64 index) {
    std::optional<store::MessageRecord> m = db_.message(index);
    if (!m)
        return;
    if (m->data == msgdata::Deleted) {
        m->folder = folder::Incoming;
        m->status &= ~msgstatus::DeletePending;
        m->data = msgdata::NoChange;
        // A move or private-mark change made before the delete is still to be sent.
        settlePendingMark(*m);
    } else {
        m->folder = folder::Outbox;
    }
    db_.updateMessage(*m);
}

void MessageCommands::moveMessage(qint64 index, int targetArea) {
    std::optional<store::MessageRecord> m = db_.message(index);
    // Only received messages in the inbox can be moved on the mail system.
    if (!m || m->folder != folder::Incoming)
        return;
    const std::optional<store::AreaRecord> target = db_.findAreaByNbr(targetArea);
    if (!target)
        return;
    const bool moved = (m->status & kMoveBits) != 0;
    if (moved && m->data == targetArea) {
        // Back where it came from: the move is cancelled, though the record stays held.
        m->data = msgdata::Deleted;
        m->area = targetArea;
        m->status &= ~kMoveBits;
    } else {
        if (!moved) {
            if (m->area == targetArea)
                return;
            m->data = m->area;
        }
        // Data keeps the first origin; the single move bit is decided for the latest target.
        m->area = targetArea;
        m->status = (m->status & ~kMoveBits) | moveBit(m->status, target->status);
    }
    db_.updateMessage(*m);
}

void MessageCommands::togglePrivate(qint64 index) {
    std::optional<store::MessageRecord> m = db_.message(index);
    if (!m)
        return;
    if (m->status & msgstatus::PrivateChanged) {
        // The private mark returns to what the packet said.
        m->status &= ~msgstatus::PrivateChanged;
    } else {
        const std::optional<store::AreaRecord> area = db_.findAreaByNbr(m->area);
        if (!area || (area->status & kBothKinds) != kBothKinds)
            return;
        if (m->status & msgstatus::MovePrivateChanged)
            m->status = (m->status & ~msgstatus::MovePrivateChanged) | msgstatus::MovePending;
        else if (m->status & msgstatus::MovePending)
            m->status = (m->status & ~msgstatus::MovePending) | msgstatus::MovePrivateChanged;
        else
            m->status |= msgstatus::PrivateChanged;
    }
    settlePendingMark(*m);
    db_.updateMessage(*m);
}

void MessageCommands::markRead(const QList<qint64>& indexes) {
    setRead(indexes, true);
}

void MessageCommands::markUnread(const QList<qint64>& indexes) {
    setRead(indexes, false);
}

void MessageCommands::setRead(const QList<qint64>& indexes, bool read) {
    if (indexes.isEmpty())
        return;
    // One statement for the whole selection; the keys come from the database, written as
    // decimal numbers. An IN list has no depth limit, unlike a chain of ORs.
    QStringList keys;
    keys.reserve(indexes.size());
    for (const qint64 index : indexes)
        keys.append(QString::number(index));
    store::Statement s = db_.database().prepare(
        u"UPDATE \"Messages\" SET \"Read\" = ? WHERE \"Index\" IN (%1)"_s.arg(keys.join(u',')));
    s.bind(1, read).run();
}

QList<store::AreaRecord> MessageCommands::areasByName() {
    store::Statement s = db_.database().prepare(R"(SELECT rowid, "Name", "Nbr", "Status" )"
                                                R"(FROM "Areas" ORDER BY "Name" COLLATE FINNISH )"
                                                R"(ASC, rowid)");
    QList<store::AreaRecord> areas;
    while (s.next())
        areas.append({s.columnInt64(0), s.columnText(1), s.columnInt(2), s.columnInt(3)});
    return areas;
}

} // namespace rilo::session
