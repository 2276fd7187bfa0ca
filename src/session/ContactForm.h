#pragma once

#include "store/ContactsDatabase.h"

#include <QString>
#include <QStringList>

namespace rilo::session {

// What the entry dialog shows and collects for one contacts entry, and how it is stored: a
// person's mail systems are written each followed by ";", a list's members joined by ";", and
// an empty e-mail address, web address or note as a single blank.
struct ContactForm {
    int type = store::ContactRecord::Person;
    QString name;
    QString email;
    QString url;
    QString data;
    // Person: the mail systems where the person is reachable, in list order.
    QStringList systems;
    // Mailing list: the member names in list order; the same name may stand twice.
    QStringList members;

    // The stored record as the dialog shows it: texts trimmed, lists split at ";".
    static ContactForm fromRecord(const store::ContactRecord& record);
    // The record to store. The key is left 0; the caller keeps the edited record's key.
    store::ContactRecord toRecord() const;
};

} // namespace rilo::session
