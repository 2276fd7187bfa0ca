#include "FolderCounts.h"

#include "store/FinnishText.h"
#include "store/SessionCodes.h"

#include <QHash>

#include <algorithm>

namespace rilo::session {
namespace {

// Whether a stored recipient is one of the user's names, compared as the FINNISH collation
// compares.
bool isPersonal(QByteArrayView to, const QStringList& personalNames) {
    const QString text = QString::fromUtf8(to);
    return std::any_of(personalNames.begin(), personalNames.end(),
                       [&](const QString& name) { return store::compareFinnish(text, name) == 0; });
}

} // namespace

FolderCounts FolderCounts::read(store::SessionDatabase& db, const QStringList& personalNames) {
    store::Statement s = db.database().prepare(
        R"(SELECT "Folder", "Area", COALESCE("Read", 0), COALESCE("Data", -1), "To" )"
        R"(FROM "Messages")");

    // A packet names few recipients many times over: each stored name is compared with the
    // user's names (as the FINNISH collation compares) once, and then looked up as it is.
    QHash<QByteArray, bool> personalByName;
    const auto cachedPersonal = [&](QByteArrayView to) {
        const QByteArray key = QByteArray::fromRawData(to.data(), to.size());
        if (const auto known = personalByName.constFind(key); known != personalByName.cend())
            return *known;
        const bool personal = isPersonal(to, personalNames);
        personalByName.insert(to.toByteArray(), personal);
        return personal;
    };

    FolderCounts counts;
    while (s.next()) {
        const int folder = s.columnInt(0);
        if (folder == store::folder::Outbox || s.columnInt(3) > -1)
            counts.replyWork = true;
        if (folder != store::folder::Incoming)
            continue;
        const int unread = s.columnInt(2) == 0 ? 1 : 0;
        MessageCount& area = counts.areas[s.columnInt(1)];
        ++area.total;
        area.unread += unread;
        ++counts.inbox.total;
        counts.inbox.unread += unread;
        if (!personalNames.isEmpty() && !s.isNull(4) && cachedPersonal(s.columnUtf8(4))) {
            ++counts.personal.total;
            counts.personal.unread += unread;
        }
    }
    return counts;
}

FolderCounts FolderCounts::fromTally(const importer::MessageTally& tally,
                                     const QStringList& personalNames) {
    FolderCounts counts;
    counts.replyWork = tally.replyWork;
    for (auto it = tally.areas.cbegin(); it != tally.areas.cend(); ++it) {
        counts.areas.insert(it.key(), {it->unread, it->total});
        counts.inbox.total += it->total;
        counts.inbox.unread += it->unread;
    }
    if (personalNames.isEmpty())
        return counts;
    for (auto it = tally.recipients.cbegin(); it != tally.recipients.cend(); ++it) {
        if (isPersonal(it.key(), personalNames)) {
            counts.personal.total += it->total;
            counts.personal.unread += it->unread;
        }
    }
    return counts;
}

} // namespace rilo::session
