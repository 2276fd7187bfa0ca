#include "session/ContactForm.h"

#include "store/TextHelpers.h"

namespace rilo::session {
namespace {

// A stored list without entries is empty, not one empty entry.
QStringList entriesOf(const QString& stored) {
    QStringList entries;
    for (const QString& entry : store::splitList(stored)) {
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

QString blankIfEmpty(const QString& text) {
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

ContactForm ContactForm::fromRecord(const store::ContactRecord& record) {
    ContactForm form;
    form.type = record.type == store::ContactRecord::MailingList
                    ? int(store::ContactRecord::MailingList)
                    : int(store::ContactRecord::Person);
    form.name = record.name;
    form.data = record.data.trimmed();
    if (form.type == store::ContactRecord::Person) {
        form.email = record.email.trimmed();
        form.url = record.url.trimmed();
        form.systems = entriesOf(record.bbs);
    } else {
        form.members = entriesOf(record.members);
    }
    return form;
}

store::ContactRecord ContactForm::toRecord() const {
    store::ContactRecord record;
    record.type = type;
    record.name = name;
    record.data = blankIfEmpty(data);
    if (type == store::ContactRecord::Person) {
        // No mail system checked leaves the field unset: the person is listed in no session.
        for (const QString& system : systems)
            record.bbs += system + u';';
        record.email = blankIfEmpty(email);
        record.url = blankIfEmpty(url);
    } else {
        record.bbs = QStringLiteral(" ");
        record.email = QStringLiteral(" ");
        record.url = QStringLiteral(" ");
        record.members = members.join(u';');
    }
    return record;
}

} // namespace rilo::session
