#pragma once

#include "Database.h"

#include <QList>
#include <QString>

#include <optional>

namespace rilo::store {

struct ContactRecord {
    enum Type { Person = 0, MailingList = 1 };

    qint64 index = 0;
    int type = Person;
    // Person: the mail systems, ";"-separated; a mailing list holds a single space.
    QString bbs;
    QString name;
    QString email;
    QString url;
    QString data;
    // Mailing list: member names joined by ";".
    QString members;

    bool operator==(const ContactRecord&) const = default;
};

// The address book file rilo.pbk, shared by all sessions and open for the whole run.
class ContactsDatabase {
public:
    // Creates the file with its empty Contacts table when it does not exist, then opens it.
    explicit ContactsDatabase(const QString& path);

    Database& database() { return db_; }

    // A person reachable on bbsName under name: the BBS field contains bbsName and the name is
    // equal, letter case ignored in both.
    std::optional<ContactRecord> findPerson(const QString& name, const QString& bbsName);

    // Adds a person met in a message of the session on bbsName; returns the new key.
    qint64 addPersonFromMessage(const QString& name, const QString& bbsName);

    QList<ContactRecord> contacts();
    // The entries the contacts window shows for a session on bbsName: every mailing list and
    // every entry whose BBS field contains bbsName (letter case ignored), in key order.
    QList<ContactRecord> listed(const QString& bbsName);
    std::optional<ContactRecord> contact(qint64 index);
    qint64 addContact(const ContactRecord& record);
    bool updateContact(const ContactRecord& record);
    bool removeContact(qint64 index);

private:
    Database db_;
};

} // namespace rilo::store
