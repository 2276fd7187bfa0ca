#pragma once

#include "store/ContactsDatabase.h"
#include "store/Dialogs.h"

#include <QStringList>

namespace rilo::compose {

// Checks the recipients of a message against the contacts book of one mail system and offers
// to add the names it does not know.
class NameCheck {
public:
    NameCheck(store::ContactsDatabase& contacts, store::Dialogs& dialogs);

    // Asks about every ";"-separated recipient except "(kaikki)" and empty entries that has no
    // person of that name on bbsName, and adds a person for each Yes. Returns the names added.
    QStringList run(const QString& recipients, const QString& bbsName);

private:
    store::ContactsDatabase& contacts_;
    store::Dialogs& dialogs_;
};

} // namespace rilo::compose
