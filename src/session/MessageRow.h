#pragma once

#include <QDateTime>
#include <QString>

namespace rilo::session {

// One row of a message listing: the columns the list shows and the fields its icon needs.
struct MessageRow {
    qint64 index = 0;
    QString subj;
    QString from;
    QString to;
    QDateTime date;
    int nbr = 0;
    bool read = false;
    int status = 0;
    int area = 0;
    // The number of the message this one answers in its area; 0 for none.
    int chainPrev = 0;

    bool operator==(const MessageRow&) const = default;
};

} // namespace rilo::session
