#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace rilo::store {

// Writes a growing file to disk on a thread of its own while the caller goes on writing it, so
// that the final fsync has little left to wait for. Only a head start: it guarantees nothing,
// and errors are left for the final fsync to report.
class BackgroundFlush {
public:
    explicit BackgroundFlush(const QString& path);
    ~BackgroundFlush();
    BackgroundFlush(const BackgroundFlush&) = delete;
    BackgroundFlush& operator=(const BackgroundFlush&) = delete;

    // Asks for one more flush of what has been written so far; returns at once.
    void request();

private:
    void run();

    int fd_ = -1;
    std::mutex mutex_;
    std::condition_variable requested_;
    bool pending_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace rilo::store
