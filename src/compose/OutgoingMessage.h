#pragma once

#include "store/SessionCodes.h"

#include <QString>

#include <optional>

namespace rilo::compose {

// The fields of an editor window as they are filed in the outbox.
struct OutgoingMessage {
    QString from;
    // As typed: one name or several joined with ";".
    QString to;
    // The Nbr of the chosen area; none while no area is chosen.
    std::optional<int> area;
    QString subject;
    // Lines separated by CR LF.
    QString body;
    // The answered message's Nbr as decimal text; empty when the message answers nothing.
    QString reference;
    // The Index of the outbox record being edited; none for a new message.
    std::optional<qint64> index;
    bool receipt = false;
    bool privateMark = false;
    // The body is ROT-13 encoded.
    bool rot13 = false;

    // Receipt 64, private 2 or public 1 (exactly one), ROT-13 131072.
    int status() const {
        int value = privateMark ? store::msgstatus::Private : store::msgstatus::Public;
        if (receipt)
            value |= store::msgstatus::ReturnReceipt;
        if (rot13)
            value |= store::msgstatus::Rot13;
        return value;
    }
};

} // namespace rilo::compose
