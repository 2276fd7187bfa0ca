#pragma once

#include "store/SessionRecords.h"

#include <QString>

#include <optional>

namespace rilo::session {

// Everything the viewer shows for the navigation set's current record: the texts of its fields
// and which of its commands are enabled. Computed afresh for every shown message.
struct ShownMessage {
    // The current record; none when the set has no current record or the row is gone.
    std::optional<store::MessageRecord> message;

    QString caption; // Subj, " - ", the session's BBSName
    QString date;    // full weekday name, the long date and the time ("10:05"), in Finnish

    // The add-to-contacts items: sender and recipient, each enabled unless it is "(kaikki)".
    bool addSender = false;
    bool addRecipient = false;
    // The body holds a UU-encoded attachment ("begin 644").
    bool saveAttachments = false;

    bool previous = false;      // a record before the current one
    bool next = false;          // a record after the current one
    bool chainPrevious = false; // ChainPrev > 0
    bool chainNext = false;     // ChainNext > 0

    // The private mark as the user sees it, with the pending changes applied.
    bool privateMark = false;

    QString areaName; // the label of the message's area (AreaLabels); empty when unknown
    QString position; // place in the navigation set counted from 1, "/", its size ("3/41")

    // From the area's bits: delete and move need bit 8, the private mark also bits 2 and 4 and
    // a received message in the inbox.
    bool deleteMessage = false;
    bool move = false;
    bool togglePrivate = false;
};

} // namespace rilo::session
