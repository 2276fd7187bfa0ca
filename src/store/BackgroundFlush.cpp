#include "BackgroundFlush.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace rilo::store {

BackgroundFlush::BackgroundFlush(const QString& path)
    : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ >= 0)
        thread_ = std::thread([this] { run(); });
}

BackgroundFlush::~BackgroundFlush() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    requested_.notify_one();
    if (thread_.joinable())
        thread_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

void BackgroundFlush::request() {
    if (fd_ < 0)
        return;
    {
        const std::lock_guard lock(mutex_);
        pending_ = true;
    }
    requested_.notify_one();
}

void BackgroundFlush::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        requested_.wait(lock, [this] { return pending_ || stopping_; });
        if (stopping_)
            return;
        pending_ = false;
        lock.unlock();
        // The disk works while the caller computes; on a virtual machine the host's own flush
        // of the data is what takes the time, and it is paid here instead of at the end.
        ::fdatasync(fd_);
        lock.lock();
    }
}

} // namespace rilo::store
