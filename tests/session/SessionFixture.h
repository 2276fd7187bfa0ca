#pragma once

#include "session/CommandState.h"
#include "session/FolderListing.h"
#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"

#include <QStringList>

// A small session shared by the session tests. Areas in table order (number, status):
//   Luku 3 (read only: public + private, not writable, not manageable)
//   Yleinen 1 (writable, public + private, manageable)
//   Vain yksityiset 2 (writable, private only, manageable)
//   Äänet 4 (writable, public only, manageable)
//   Tyhjä 5 (as Yleinen, no messages)
// The user's name holds an apostrophe.
namespace rilo::test::session {

using namespace Qt::StringLiterals;
namespace msgstatus = store::msgstatus;
namespace folder = store::folder;

inline const QString kUser = u"O'Brien Matti"_s;

inline void addAreas(store::SessionDatabase& db) {
    store::SessionRecord session;
    session.bbsName = u"Testi BBS"_s;
    session.user = kUser;
    db.saveSession(session);
    db.addArea({0, u"Luku"_s, 3, 2 | 4 | 64});
    db.addArea({0, u"Yleinen"_s, 1, 1 | 2 | 4 | 8 | 64});
    db.addArea({0, u"Vain yksityiset"_s, 2, 1 | 4 | 8 | 64});
    db.addArea({0, u"Äänet"_s, 4, 1 | 2 | 8 | 64});
    db.addArea({0, u"Tyhjä"_s, 5, 1 | 2 | 4 | 8 | 64});
}

// Adds a message whose subject names it; dates follow the numbers.
inline qint64 addMessage(store::SessionDatabase& db, int folderCode, int area, int nbr,
                         const QString& subj, const QString& to = u"(kaikki)"_s,
                         int status = msgstatus::Public, int data = store::msgdata::NoChange) {
    store::MessageRecord m;
    m.folder = folderCode;
    m.area = area;
    m.nbr = nbr;
    m.subj = subj;
    m.from = u"Lähettäjä "_s + subj;
    m.to = to;
    m.status = status;
    m.data = data;
    m.date = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).addDays(nbr);
    m.body = u"Teksti"_s;
    return db.addMessage(m);
}

// Received messages y1-y3 (Yleinen), v1 (Vain yksityiset), l1-l2 (Luku), a1-a2 (Äänet).
inline void addInbox(store::SessionDatabase& db) {
    addMessage(db, folder::Incoming, 1, 10, u"y1"_s);
    addMessage(db, folder::Incoming, 1, 11, u"y2"_s, u"o'brien matti"_s);
    addMessage(db, folder::Incoming, 1, 12, u"y3"_s, u"Alias Yksi"_s);
    addMessage(db, folder::Incoming, 2, 20, u"v1"_s, u"d'artagnan"_s, msgstatus::Private);
    addMessage(db, folder::Incoming, 3, 31, u"l2"_s, u"Joku Muu"_s);
    addMessage(db, folder::Incoming, 3, 30, u"l1"_s, u"Kolmas Nimi"_s);
    addMessage(db, folder::Incoming, 4, 40, u"a1"_s);
    addMessage(db, folder::Incoming, 4, 41, u"a2"_s);
}

// Writes a new session file at path holding the areas and the received messages above.
inline void createInboxSession(const QString& path) {
    store::SessionDatabase::create(path);
    store::SessionDatabase setup(path);
    store::Transaction transaction(setup.database());
    addAreas(setup);
    addInbox(setup);
    transaction.commit();
}

// Outbox oa, ob; sent s1, s2; deleted t1 (received) and t2 (written); removed r1.
inline void addOtherFolders(store::SessionDatabase& db) {
    addMessage(db, folder::Outbox, 4, 0, u"ob"_s);
    addMessage(db, folder::Outbox, 1, 0, u"oa"_s);
    addMessage(db, folder::Sent, 2, 0, u"s2"_s);
    addMessage(db, folder::Sent, 1, 0, u"s1"_s);
    addMessage(db, folder::Deleted, 1, 13, u"t1"_s, kUser,
               msgstatus::Public | msgstatus::DeletePending, store::msgdata::Deleted);
    addMessage(db, folder::Deleted, 2, 0, u"t2"_s);
    addMessage(db, folder::Removed, 1, 0, u"r1"_s, kUser);
}

inline QStringList subjects(const rilo::session::Listing& listing) {
    QStringList result;
    for (const rilo::session::MessageRow& row : listing.rows)
        result.append(row.subj);
    return result;
}

inline qint64 keyOf(store::SessionDatabase& db, const QString& subj) {
    store::Statement s =
        db.database().prepare(R"(SELECT "Index" FROM "Messages" WHERE "Subj" = ?)");
    s.bindAll(subj);
    return s.next() ? s.columnInt64(0) : 0;
}

inline QStringList subjectsOf(store::SessionDatabase& db, const QList<qint64>& keys) {
    QStringList result;
    for (const qint64 key : keys)
        result.append(db.message(key).value_or(store::MessageRecord{}).subj);
    return result;
}

// Builds a command state from the names of its enabled flags.
inline rilo::session::CommandState commands(const QString& enabled) {
    rilo::session::CommandState c;
    const QStringList names = enabled.split(u' ', Qt::SkipEmptyParts);
    c.undo = names.contains(u"undo"_s);
    if (c.undo)
        c.undoCaption = u"&Kumoa Poista"_s;
    c.markRead = names.contains(u"read"_s);
    c.markUnread = names.contains(u"unread"_s);
    c.selectAll = names.contains(u"all"_s);
    c.newMessage = names.contains(u"new"_s);
    c.replyToAll = names.contains(u"replyall"_s);
    c.reply = names.contains(u"reply"_s);
    c.forward = names.contains(u"forward"_s);
    c.deleteMessage = names.contains(u"delete"_s);
    c.move = names.contains(u"move"_s);
    c.privateMark = names.contains(u"private"_s);
    return c;
}

} // namespace rilo::test::session
