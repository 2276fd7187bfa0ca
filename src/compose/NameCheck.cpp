#include "compose/NameCheck.h"

#include "store/TextHelpers.h"

namespace rilo::compose {

NameCheck::NameCheck(store::ContactsDatabase& contacts, store::Dialogs& dialogs)
    : contacts_(contacts)
    , dialogs_(dialogs) {}

QStringList NameCheck::run(const QString& recipients, const QString& bbsName) {
    QStringList added;
    for (const QString& name : store::splitList(recipients)) {
        // An empty entry (a trailing ";") names nobody.
        if (name.isEmpty() || name == store::kEverybody || contacts_.findPerson(name, bbsName))
            continue;
        const QString question =
            QStringLiteral("Nimeä '") + name +
            QStringLiteral("' ei löydy. Haluatko että se lisätään osoitteistoon?");
        if (dialogs_.ask(question, store::Dialogs::Icon::Exclamation, false) ==
            store::Dialogs::Answer::Yes) {
            contacts_.addPersonFromMessage(name, bbsName);
            added.append(name);
        }
    }
    return added;
}

} // namespace rilo::compose
