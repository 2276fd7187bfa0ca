#pragma once

#include <QDateTime>

namespace rilo::store {

// The current time, as a wall-clock time without a zone (kept in UTC like every stored date).
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override {
        const QDateTime local = QDateTime::currentDateTime();
        return QDateTime(local.date(),
                         QTime(local.time().hour(), local.time().minute(), local.time().second()),
                         Qt::UTC);
    }
};

} // namespace rilo::store
