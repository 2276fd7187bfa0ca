#include "compose/MailingLists.h"

#include "store/FinnishText.h"
#include "store/TextHelpers.h"

namespace rilo::compose {
namespace {

bool sameName(const QString& a, const QString& b) {
    return store::compareFinnish(a, b) == 0;
}

bool containsName(const QStringList& names, const QString& name) {
    for (const QString& entry : names) {
        if (sameName(entry, name))
            return true;
    }
    return false;
}

} // namespace

MailingLists::MailingLists(const QList<store::ContactRecord>& entries) {
    for (const store::ContactRecord& entry : entries) {
        if (entry.type == store::ContactRecord::MailingList)
            lists_.append(entry);
    }
}

const store::ContactRecord* MailingLists::findList(const QString& name) const {
    const QString wanted = name.trimmed();
    for (const store::ContactRecord& list : lists_) {
        if (!wanted.isEmpty() && sameName(list.name.trimmed(), wanted))
            return &list;
    }
    return nullptr;
}

void MailingLists::expandList(const store::ContactRecord& list, QStringList& expanded,
                              QStringList& result) const {
    expanded.append(list.name);
    for (const QString& member : store::splitList(list.members)) {
        const QString name = member.trimmed();
        if (name.isEmpty())
            continue;
        if (const store::ContactRecord* inner = findList(name)) {
            if (!containsName(expanded, inner->name))
                expandList(*inner, expanded, result);
            continue;
        }
        if (!containsName(result, name))
            result.append(name);
    }
}

QStringList MailingLists::expand(const QStringList& recipients) const {
    QStringList result;
    QStringList expanded;
    for (const QString& recipient : recipients) {
        const store::ContactRecord* list = findList(recipient);
        if (!list) {
            result.append(recipient);
            continue;
        }
        if (containsName(expanded, list->name))
            continue;
        QStringList members;
        expandList(*list, expanded, members);
        for (const QString& member : std::as_const(members)) {
            if (!containsName(result, member))
                result.append(member);
        }
    }
    return result;
}

QString MailingLists::expand(const QString& recipients) const {
    if (lists_.isEmpty())
        return recipients;
    const QStringList entries = store::splitList(recipients);
    bool anyList = false;
    for (const QString& entry : entries)
        anyList = anyList || findList(entry) != nullptr;
    if (!anyList)
        return recipients;
    QStringList kept;
    for (const QString& entry : expand(entries)) {
        if (!entry.trimmed().isEmpty())
            kept.append(entry.trimmed());
    }
    return kept.join(QStringLiteral("; "));
}

} // namespace rilo::compose
