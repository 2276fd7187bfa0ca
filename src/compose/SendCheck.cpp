#include "compose/SendCheck.h"

#include "store/TextHelpers.h"

namespace rilo::compose {

SendCheck::Result SendCheck::check(const OutgoingMessage& message) {
    using Icon = store::Dialogs::Icon;
    if (message.from.isEmpty())
        return {Field::From, QStringLiteral("Anna viestin lähettäjä."), Icon::Exclamation};
    if (message.to.isEmpty())
        return {Field::To, QStringLiteral("Anna viestin vastaanottaja."), Icon::Exclamation};
    // "(kaikki)" is a recipient of its own; with a name typed after it, the BBS would get
    // neither everybody nor that person.
    for (const QString& entry : store::splitList(message.to)) {
        if (entry.contains(store::kEverybody, Qt::CaseInsensitive) &&
            entry.trimmed().compare(store::kEverybody, Qt::CaseInsensitive) != 0) {
            return {Field::To,
                    QStringLiteral("Vastaanottaja \u201d%1\u201d ei kelpaa: kirjoita joko "
                                   "(kaikki) tai vastaanottajan nimi, ei molempia.")
                        .arg(entry),
                    Icon::Exclamation};
        }
    }
    // Every outbox message needs an area: the reply writers file it under the area's number.
    if (!message.area)
        return {Field::Area, QStringLiteral("Valitse alue, johon viesti kirjoitetaan."),
                Icon::Exclamation};
    if (message.subject.isEmpty())
        return {Field::Subject, QStringLiteral("Anna viestin aihe."), Icon::Exclamation};
    if (message.body.isEmpty())
        return {Field::Body, QStringLiteral("Et voi lähettää tyhjää viestiä."), Icon::Stop};
    return {};
}

} // namespace rilo::compose
