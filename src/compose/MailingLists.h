#pragma once

#include "store/ContactsDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace rilo::compose {

// Turns mailing lists named as recipients into their members, so that a reply packet carries
// one copy of the message per member.
class MailingLists {
public:
    // Only the mailing lists among entries are used.
    explicit MailingLists(const QList<store::ContactRecord>& entries);

    // Replaces every entry of a ";"-separated recipient text that names a mailing list (the
    // whole name, letter case ignored) by the list's members, and joins the result with "; ".
    // A member that names a list is expanded in turn. Each list is expanded once per call: a
    // list met again (itself, a list above it or one already done) is dropped, so expansion
    // always ends. A name brought in twice by lists stands once. Without any list the text
    // comes back unchanged.
    QString expand(const QString& recipients) const;

    // The same for recipients already split.
    QStringList expand(const QStringList& recipients) const;

private:
    const store::ContactRecord* findList(const QString& name) const;
    void expandList(const store::ContactRecord& list, QStringList& expanded,
                    QStringList& result) const;

    QList<store::ContactRecord> lists_;
};

} // namespace rilo::compose
