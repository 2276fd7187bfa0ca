#include "MessageCommands.h"
#include "ViewerNavigator.h"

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
constexpr int kDecisionBits = kMoveBits | msgstatus::PrivateChanged;
constexpr int kBothKinds = areastatus::PublicAllowed | areastatus::PrivateAllowed;

// True when an area does not take a message of the kind shown but takes the other kind: the
// mail system changes the private mark of a message moved there.
bool areaChangesMark(bool isPrivate, int areaStatus) {
    const int kinds = areaStatus & kBothKinds;
    if (isPrivate)
        return kinds == areastatus::PublicAllowed;
    return kinds == areastatus::PrivateAllowed;
}

// Leaves the message as the packet brought it: in the area it came from, nothing pending. With a
// pending delete Data is no area (a delete already took the message back).
void cancelDecisions(store::MessageRecord& m) {
    if ((m.status & kMoveBits) && !(m.status & msgstatus::DeletePending) && m.data >= 0)
        m.area = m.data;
    m.status &= ~(kDecisionBits | msgstatus::DeletePending);
    m.data = msgdata::NoChange;
}

} // namespace

// A received message carries at most one pending decision, the one the user made last:
//   Data -1                   nothing pending
//   bit 8192, Data = Area     change the private mark (the message has not moved)
//   bit 2048 or 4096, Data    move from area Data (where the message is on the mail system) to
//                             Area, 4096 with a change of the private mark
//   bit 1024, Data 0          delete; Area is again the area the message came from
//   Data -2                   deleted from this session only (nothing pending)
// Sessions written by earlier versions may hold several of these bits together; the reply
// writer and the settling after a save read them consistently.

MessageCommands::MessageCommands(store::SessionDatabase& db)
    : db_(db) {}

bool MessageCommands::deletesHereOnly(int sessionFormat, int areaStatus) {
    return sessionFormat == store::packetformat::Qwk && !(areaStatus & areastatus::Manageable);
}

MessageCommands::Deletion MessageCommands::deleteMessage(qint64 index) {
    std::optional<store::MessageRecord> m = db_.message(index);
    if (!m)
        return Deletion::None;
    Deletion done = Deletion::Deleted;
    switch (m->folder) {
    case folder::Outbox:
        m->folder = folder::Deleted;
        break;
    case folder::Incoming: {
        // The delete replaces a pending move or private-mark change: the mail system is told
        // to delete the message where it is, in the area it came from.
        cancelDecisions(*m);
        const std::optional<store::AreaRecord> area = db_.findAreaByNbr(m->area);
        if (area && deletesHereOnly(db_.session().format, area->status)) {
            m->data = msgdata::DeletedHere;
            done = Deletion::HereOnly;
        } else {
            m->data = msgdata::Deleted;
            m->status |= msgstatus::DeletePending;
        }
        m->folder = folder::Deleted;
        break;
    }
    case folder::Sent:
        m->folder = folder::Removed;
        break;
    default:
        return Deletion::None;
    }
    db_.updateMessage(*m);
    return done;
}

void MessageCommands::restoreMessage(qint64 index) {
    std::optional<store::MessageRecord> m = db_.message(index);
    if (!m)
        return;
    if (m->data == msgdata::Deleted || m->data == msgdata::DeletedHere ||
        (m->status & msgstatus::DeletePending)) {
        // Back in the inbox as received, with no decision pending.
        cancelDecisions(*m);
        m->folder = folder::Incoming;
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
    const int origin = moved ? m->data : m->area;
    if (targetArea == origin) {
        // Back where it came from: the move is cancelled, and with it any change of the
        // private mark, so the message is as received.
        if (moved) {
            cancelDecisions(*m);
            db_.updateMessage(*m);
        }
        return;
    }
    // The private mark shown is kept unless the target area cannot take it.
    const bool shownPrivate = ViewerNavigator::privateAsShown(m->status);
    const bool arrivesPrivate = shownPrivate != areaChangesMark(shownPrivate, target->status);
    const bool markChanged = arrivesPrivate != bool(m->status & msgstatus::Private);
    m->status = (m->status & ~kDecisionBits) |
                (markChanged ? msgstatus::MovePrivateChanged : msgstatus::MovePending);
    m->data = origin;
    m->area = targetArea;
    db_.updateMessage(*m);
}

void MessageCommands::togglePrivate(qint64 index) {
    std::optional<store::MessageRecord> m = db_.message(index);
    // Only a received message in the inbox has a private mark the mail system can change.
    if (!m || m->folder != folder::Incoming)
        return;
    const std::optional<store::AreaRecord> area = db_.findAreaByNbr(m->area);
    if (!area || (area->status & kBothKinds) != kBothKinds)
        return;
    if (m->status & kMoveBits) {
        m->status ^= kMoveBits;
    } else {
        m->status ^= msgstatus::PrivateChanged;
        // A change waits for the reply packet, which names the area the message is in.
        m->data = (m->status & msgstatus::PrivateChanged) ? m->area : msgdata::NoChange;
    }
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
