#include "FetchRound.h"

namespace rilo::transfer {

using Icon = store::Dialogs::Icon;
using Status = TransferResult::Status;

std::optional<QString>
FetchRound::systemToFetch(const std::optional<QString>& openSystem, const QStringList& known,
                          store::Dialogs& dialogs,
                          const std::function<std::optional<QString>(const QStringList&)>& choose) {
    if (openSystem)
        return openSystem;
    if (known.isEmpty()) {
        dialogs.message(QStringLiteral("Yhtään postijärjestelmää ei vielä tunneta. Avaa ensin yksi "
                                       "järjestelmän viestipaketeista ja määritä sille FTP-yhteys "
                                       "asetusten sivulla \"Yhteys\"."),
                        Icon::Exclamation);
        return std::nullopt;
    }
    if (known.size() == 1)
        return known.first();
    return choose ? choose(known) : std::nullopt;
}

FetchRound::Outcome FetchRound::run(MailTransfer& job, store::Dialogs& dialogs,
                                    const std::function<void()>& transfersDone) {
    Outcome outcome;
    const TransferResult sent = job.send();
    if (sent.status == Status::Failed || sent.status == Status::Cancelled) {
        transfersDone();
        if (sent.failed())
            dialogs.detailedMessage(sent.message, sent.details, Icon::Stop);
        return outcome;
    }
    if (sent.status == Status::Done && !sent.message.isEmpty())
        dialogs.message(sent.message, Icon::Exclamation);
    const TransferResult fetched = job.fetch();
    transfersDone();
    switch (fetched.status) {
    case Status::Cancelled:
        break;
    case Status::Failed:
        dialogs.detailedMessage(fetched.message, fetched.details, Icon::Stop);
        break;
    case Status::Nothing:
        dialogs.message(fetched.message, Icon::Information);
        break;
    case Status::Done:
        outcome.packetPath = fetched.packetPath;
        outcome.replySent = sent.status == Status::Done;
        break;
    }
    return outcome;
}

} // namespace rilo::transfer
