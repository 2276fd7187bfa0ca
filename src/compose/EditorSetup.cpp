#include "compose/EditorSetup.h"

#include "store/FinnishText.h"
#include "store/SessionCodes.h"
#include "store/TextHelpers.h"

#include <algorithm>

namespace rilo::compose {
namespace {

// Substring test with the letter-case rules of the database's text comparisons.
bool containsFolded(const QString& text, const QString& part) {
    if (part.isEmpty())
        return true;
    for (qsizetype i = 0; i + part.size() <= text.size(); ++i) {
        if (store::compareFinnish(QStringView(text).mid(i, part.size()), part) == 0)
            return true;
    }
    return false;
}

} // namespace

QStringList EditorSetup::senders(const QString& user, const QString& aliases) {
    QStringList result{user};
    QString joined = aliases;
    joined.replace(QStringLiteral("\r\n"), QStringLiteral(";"));
    joined.replace(u'\n', u';');
    joined.replace(u'\r', u';');
    if (joined.isEmpty())
        return result;
    for (const QString& alias : store::splitList(joined)) {
        if (!alias.isEmpty())
            result.append(alias);
    }
    return result;
}

QStringList EditorSetup::recipients(store::ContactsDatabase* contacts, const QString& bbsName) {
    QStringList result;
    if (!contacts)
        return result;
    for (const store::ContactRecord& contact : contacts->contacts()) {
        if (contact.type == store::ContactRecord::MailingList ||
            containsFolded(contact.bbs, bbsName))
            result.append(contact.name);
    }
    std::stable_sort(result.begin(), result.end(), [](const QString& a, const QString& b) {
        return store::compareFinnish(a, b) < 0;
    });
    return result;
}

QList<store::AreaRecord> EditorSetup::writableAreas(const QList<store::AreaRecord>& areas) {
    QList<store::AreaRecord> result;
    for (const store::AreaRecord& area : areas) {
        if (area.status & store::areastatus::Writable)
            result.append(area);
    }
    return result;
}

int EditorSetup::subjectLimit(const store::SessionRecord& session) {
    int limit = 0;
    if (session.format == store::packetformat::Qwk)
        limit = 25;
    else if (session.format == store::packetformat::Omen)
        limit = 72;
    // "No limit" is not below 60, so extended header lines only ever raise a limit.
    if (session.pcboard && limit > 0 && limit < 60)
        limit = 60;
    return limit;
}

AreaRules EditorSetup::areaRules(int areaStatus) {
    namespace areastatus = store::areastatus;
    AreaRules rules;
    rules.senderEnabled = areaStatus & areastatus::AliasAllowed;
    const bool publicAllowed = areaStatus & areastatus::PublicAllowed;
    const bool privateAllowed = areaStatus & areastatus::PrivateAllowed;
    if (publicAllowed && privateAllowed)
        rules.privateMark = PrivateRule::Free;
    else if (privateAllowed)
        rules.privateMark = PrivateRule::ForcedOn;
    else if (publicAllowed)
        rules.privateMark = PrivateRule::ForcedOff;
    return rules;
}

} // namespace rilo::compose
