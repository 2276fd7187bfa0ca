#include "MessageFiler.h"

namespace rilo::compose {

namespace {

const QString kGone =
    QStringLiteral("Viestiä ei enää ole Lähtevät-kansiossa: se on poistettu tai lähetetty.");

} // namespace

MessageFiler::MessageFiler(Outbox& outbox, store::Dialogs& dialogs)
    : outbox_(outbox)
    , dialogs_(dialogs) {}

MessageFiler::Result MessageFiler::file(const OutgoingMessage& message) {
    Result result;
    const SendCheck::Result check = SendCheck::check(message);
    if (!check.ok()) {
        dialogs_.message(check.message, check.icon);
        result.field = check.field;
        return result;
    }
    if (!message.index) {
        result.filed = outbox_.StoreOutgoingMessage(message).has_value();
        return result;
    }
    if (outbox_.UpdateOutgoingMessage(message) != Outbox::UpdateResult::RecordGone) {
        result.filed = true;
        return result;
    }
    const QString question =
        QStringLiteral("Viestiä ei enää ole Lähtevät-kansiossa: se on poistettu tai lähetetty "
                       "tämän ikkunan ollessa auki.\n\nHaluatko tallentaa tekstin uutena "
                       "viestinä?");
    if (dialogs_.ask(question, store::Dialogs::Icon::Exclamation, false) !=
        store::Dialogs::Answer::Yes)
        return result;
    // The text already holds the expanded message format: it is filed as shown.
    OutgoingMessage anew = message;
    anew.index.reset();
    result.newIndex = outbox_.StoreOutgoingMessage(anew, Outbox::Body::AsShown);
    result.filed = result.newIndex.has_value();
    return result;
}

std::optional<OutgoingMessage> MessageFiler::open(qint64 index) {
    std::optional<OutgoingMessage> message;
    try {
        message = outbox_.read(index);
    } catch (const store::DatabaseError& error) {
        dialogs_.databaseError(QStringLiteral("Viestiä ei voitu lukea"), error);
        return std::nullopt;
    }
    if (!message)
        dialogs_.message(kGone, store::Dialogs::Icon::Stop);
    return message;
}

} // namespace rilo::compose
