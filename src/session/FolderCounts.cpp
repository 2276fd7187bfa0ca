#include "FolderCounts.h"

#include "store/SessionCodes.h"

namespace rilo::session {

using namespace Qt::StringLiterals;

FolderCounts FolderCounts::read(store::SessionDatabase& db, const QStringList& personalNames) {
    FolderCounts counts;
    const QString unread = u"SUM(CASE WHEN COALESCE(\"Read\", 0) = 0 THEN 1 ELSE 0 END)"_s;
    store::Statement s = db.database().prepare(
        u"SELECT \"Area\", COUNT(*), %1 FROM \"Messages\" WHERE \"Folder\" = %2 GROUP BY \"Area\""_s
            .arg(unread)
            .arg(store::folder::Incoming));
    while (s.next()) {
        const MessageCount count{s.columnInt(2), s.columnInt(1)};
        counts.areas.insert(s.columnInt(0), count);
        counts.inbox.unread += count.unread;
        counts.inbox.total += count.total;
    }
    if (personalNames.isEmpty())
        return counts;
    QStringList terms;
    for (qsizetype i = 0; i < personalNames.size(); ++i)
        terms.append(u"\"To\" = ? COLLATE FINNISH"_s);
    store::Statement p = db.database().prepare(
        u"SELECT COUNT(*), %1 FROM \"Messages\" WHERE \"Folder\" = %2 AND (%3)"_s.arg(unread)
            .arg(store::folder::Incoming)
            .arg(terms.join(u" OR "_s)));
    int parameter = 1;
    for (const QString& name : personalNames)
        p.bind(parameter++, name);
    if (p.next())
        counts.personal = {p.columnInt(1), p.columnInt(0)};
    return counts;
}

} // namespace rilo::session
