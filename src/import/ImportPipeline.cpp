#include "ImportPipeline.h"

#include <algorithm>
#include <climits>
#include <thread>
#include <utility>

namespace rilo::importer {
namespace {

// Batches keep the locking rare; the queue's bound keeps the memory of a large packet at a few
// megabytes beyond the packet itself.
constexpr std::size_t kBatchItems = 256;
constexpr qsizetype kBatchBytes = 512 * 1024;
constexpr std::size_t kQueuedBatches = 8;
// Every so many bytes stored, the disk is asked to start writing them.
constexpr qsizetype kWritebackBytes = 16 * 1024 * 1024;

} // namespace

bool ImportPipeline::Output::put(ImportItem item) {
    if (item.message) {
        batchBytes_ += item.message->body.size();
        pipeline_.tally_.add(*item.message);
    }
    batch_.push_back(std::move(item));
    if (batch_.size() < kBatchItems && batchBytes_ < kBatchBytes)
        return true;
    return flush();
}

bool ImportPipeline::Output::flush() {
    batchBytes_ = 0;
    if (batch_.empty())
        return true;
    return pipeline_.push(std::exchange(batch_, {}));
}

ImportPipeline::ImportPipeline(store::SessionDatabase& db, ImportProgress& progress, qint64 total)
    : db_(db)
    , progress_(progress)
    , total_(total)
    , infoWriter_(db.database()) {}

bool ImportPipeline::push(Batch batch) {
    std::vector<Batch> spent;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || queue_.size() < kQueuedBatches; });
    if (stopped_)
        return false;
    queue_.push_back(std::move(batch));
    spent.swap(spent_);
    changed_.notify_all();
    lock.unlock();
    // spent is freed here, on the reading thread, outside the lock.
    return true;
}

void ImportPipeline::finishReading(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    readerDone_ = true;
    readerFailure_ = std::move(failure);
    changed_.notify_all();
}

void ImportPipeline::stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
}

bool ImportPipeline::store(Batch& batch) {
    for (ImportItem& item : batch) {
        if (progress_.cancelRequested())
            return false;
        if (item.area)
            db_.addArea(*item.area);
        if (item.message) {
            store::EncodedMessage& message = *item.message;
            message.chainPrev = unwrappedChainNumber(message.chainPrev);
            const qint64 index = db_.addMessage(message);
            infoWriter_.save(index, item.info);
            unwrittenBytes_ += message.body.size();
            if (unwrittenBytes_ >= kWritebackBytes) {
                db_.startWriteback();
                unwrittenBytes_ = 0;
            }
            progress_.setValue(int(std::min<qsizetype>(item.progressValue, INT_MAX)));
            progress_.setCount(item.counter, total_);
        }
    }
    return true;
}

bool ImportPipeline::run(const std::function<void(Output&)>& read) {
    std::thread reader([this, &read] {
        Output output(*this);
        try {
            read(output);
            output.flush();
            finishReading(nullptr);
        } catch (...) {
            finishReading(std::current_exception());
        }
    });
    bool cancelled = false;
    try {
        for (;;) {
            Batch batch;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return !queue_.empty() || readerDone_; });
                if (queue_.empty())
                    break;
                batch = std::move(queue_.front());
                queue_.pop_front();
                changed_.notify_all();
            }
            if (!store(batch)) {
                cancelled = true;
                break;
            }
            const std::lock_guard lock(mutex_);
            spent_.push_back(std::move(batch));
        }
    } catch (...) {
        stop();
        reader.join();
        throw;
    }
    stop();
    reader.join();
    if (readerFailure_)
        std::rethrow_exception(readerFailure_);
    return !cancelled;
}

} // namespace rilo::importer
