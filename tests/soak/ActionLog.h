#pragma once

#include <QMap>
#include <QString>

#include <deque>
#include <mutex>
#include <string>

namespace rilo::soak {

// What the monkey did: counts by kind, and the last actions for the report of a crash or a
// hang (read from the watchdog thread and from a sanitizer's death callback).
class ActionLog {
public:
    explicit ActionLog(bool verbose)
        : verbose_(verbose) {}

    void record(const QString& kind, const QString& detail);
    // The last actions, oldest first, one per line; tries the lock only, since a crash may
    // have come while it was held.
    std::string recent() const;
    QMap<QString, int> counts() const;
    long long total() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::string> recent_;
    QMap<QString, int> counts_;
    long long total_ = 0;
    bool verbose_;
};

} // namespace rilo::soak
