#include "FolderCounts.h"

#include "store/SessionCodes.h"

namespace rilo::session {

using namespace Qt::StringLiterals;

FolderCounts FolderCounts::read(store::SessionDatabase& db, const QStringList& personalNames) {
    QStringList terms;
    for (qsizetype i = 0; i < personalNames.size(); ++i)
        terms.append(u"\"To\" = ? COLLATE FINNISH"_s);
    const QString personal =
        terms.isEmpty()
            ? u"0"_s
            : u"CASE WHEN \"Folder\" = %1 AND (%2) THEN 1 ELSE 0 END"_s.arg(store::folder::Incoming)
                  .arg(terms.join(u" OR "_s));
    store::Statement s = db.database().prepare(
        u"SELECT \"Folder\", \"Area\", COALESCE(\"Read\", 0), COALESCE(\"Data\", -1), %1 "
        u"FROM \"Messages\""_s.arg(personal));
    int parameter = 1;
    for (const QString& name : personalNames)
        s.bind(parameter++, name);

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
        if (s.columnInt(4) != 0) {
            ++counts.personal.total;
            counts.personal.unread += unread;
        }
    }
    return counts;
}

} // namespace rilo::session
