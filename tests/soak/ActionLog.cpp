/*
 * Keeps a count per kind of action and a short tail of the latest lines behind one mutex, so that
 * one thread can record while another reads.
 */
#include "ActionLog.h"

#include <cstdio>

namespace rilo::soak {

namespace {
constexpr std::size_t kRecent = 40;
}

void ActionLog::record(const QString& kind, const QString& detail) {
    const std::string line = QString(kind + QStringLiteral(": ") + detail).toStdString();
    if (verbose_) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    // Taken only after the printing, so a slow stderr does not hold up a reader.
    std::lock_guard lock(mutex_);
    ++total_;
    ++counts_[kind];
    recent_.push_back(line);
    // Each call adds one line, so dropping one is enough: the 41st pushes out the first.
    if (recent_.size() > kRecent)
        recent_.pop_front();
}

std::string ActionLog::recent() const {
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock())
        return "(toimintoloki varattuna)\n";
    std::string result;
    for (const std::string& line : recent_)
        result += "  " + line + "\n";
    return result;
}

QMap<QString, int> ActionLog::counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

long long ActionLog::total() const {
    std::lock_guard lock(mutex_);
    return total_;
}

} // namespace rilo::soak
