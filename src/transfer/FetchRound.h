#pragma once

#include "MailTransfer.h"
#include "store/Dialogs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace rilo::transfer {

// "Hae ja lähetä posti" without its window: which mail system to call, and the round itself
// (send the waiting reply packet, then fetch the new packet), with every failure and "nothing
// new" told to the user through the dialogs.
class FetchRound {
public:
    struct Outcome {
        // The fetched packet, for the caller to open; none when nothing was fetched.
        std::optional<QString> packetPath;
        bool replySent = false;
    };

    // The open session's mail system when there is one, else the only known one, else the one
    // choose picks from the known ones (nullopt when cancelled). With none known the user is
    // told how to begin.
    static std::optional<QString>
    systemToFetch(const std::optional<QString>& openSystem, const QStringList& known,
                  store::Dialogs& dialogs,
                  const std::function<std::optional<QString>(const QStringList&)>& choose);

    // Runs the round; transfersDone is called once no transfer runs any more (the progress
    // window closes there), before the messages that end the round.
    static Outcome run(MailTransfer& job, store::Dialogs& dialogs,
                       const std::function<void()>& transfersDone);
};

} // namespace rilo::transfer
