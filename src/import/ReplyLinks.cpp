#include "ReplyLinks.h"

#include "store/SessionCodes.h"
#include "store/SessionDatabase.h"

#include <QHash>
#include <QList>

namespace rilo::importer {

using namespace Qt::StringLiterals;

void linkFirstAnswers(store::SessionDatabase& db) {
    // One pass in packet order (the key follows it) collects each answered message's first
    // answer, so a large packet needs no index and no query per message.
    struct Message {
        qint64 index;
        int area;
        int nbr;
        int chainNext;
    };
    QList<Message> messages;
    QHash<QPair<int, int>, int> firstAnswer; // (area, answered number) → answer's number
    store::Statement s = db.database().prepare(
        u"SELECT \"Index\", \"Area\", \"Nbr\", \"ChainPrev\", COALESCE(\"ChainNext\", 0) "
        "FROM \"Messages\" WHERE \"Folder\" = %1 ORDER BY \"Index\""_s.arg(
            store::folder::Incoming));
    while (s.next()) {
        const Message m{s.columnInt64(0), s.columnInt(1), s.columnInt(2), s.columnInt(4)};
        const int answered = s.columnInt(3);
        // A message that names itself answers nothing.
        const QPair<int, int> key{m.area, answered};
        if (answered > 0 && answered != m.nbr && !firstAnswer.contains(key))
            firstAnswer.insert(key, m.nbr);
        messages.append(m);
    }
    store::Statement update =
        db.database().prepare(R"(UPDATE "Messages" SET "ChainNext" = ? WHERE "Index" = ?)");
    for (const Message& m : std::as_const(messages)) {
        if (m.chainNext > 0)
            continue;
        const auto found = firstAnswer.constFind({m.area, m.nbr});
        if (found == firstAnswer.cend())
            continue;
        update.bindAll(*found, m.index).run();
        update.reset();
    }
}

} // namespace rilo::importer
