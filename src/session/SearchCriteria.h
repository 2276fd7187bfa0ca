#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace rilo::session {

// What a message search keeps: incoming messages that meet every criterion given. Empty texts
// set no criterion. Texts are compared with letter case ignored, as the session compares text.
struct SearchCriteria {
    // The options of the date page, in their order.
    enum class DateRule { Any = 0, Before = 1, After = 2, On = 3 };

    QString keyword;         // the body contains it
    std::optional<int> area; // the message's area (its number); none: every area
    DateRule dateRule = DateRule::Any;
    QDate date;      // Before: written before this day; After: on it or later; On: on it
    QString from;    // the sender is exactly this
    QString to;      // the recipient is exactly this
    QString subject; // the subject contains it
};

} // namespace rilo::session
