#pragma once

#include "ImportProgress.h"
#include "MessageTally.h"
#include "store/MessageInfo.h"
#include "store/SessionDatabase.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace rilo::importer {

// Message numbers of old systems run past 32,767 into negative 16-bit values; a link to such a
// number is stored as the number it stands for.
inline int unwrappedChainNumber(int number) {
    return number < 0 ? 65536 + number : number;
}

// One thing a packet reader found, in packet order: an area to add (a conference the packet's
// list lacks) or a message with its texts already in UTF-8.
struct ImportItem {
    std::optional<store::AreaRecord> area;
    std::optional<store::EncodedMessage> message;
    // Stored beside the message when not empty.
    store::MessageInfo info;
    // The progress bar's value and the message counter once this item is stored.
    qsizetype progressValue = 0;
    qsizetype counter = 0;
};

// Imports on both cores: a reader decodes messages on a second thread while this one stores
// them, in order and inside the caller's transaction. A bounded queue between the two keeps
// memory flat; the progress window is told on this thread, and a cancel stops both sides.
class ImportPipeline {
public:
    // The reader's side of the queue.
    class Output {
    public:
        // Queues an item. false once the pipeline has stopped (cancelled or failed): the reader
        // then ends at once.
        bool put(ImportItem item);

    private:
        friend class ImportPipeline;
        explicit Output(ImportPipeline& pipeline)
            : pipeline_(pipeline) {}
        bool flush();

        ImportPipeline& pipeline_;
        std::vector<ImportItem> batch_;
        qsizetype batchBytes_ = 0;
    };

    // total is the count the progress window shows after each message's own ("12/57").
    ImportPipeline(store::SessionDatabase& db, ImportProgress& progress, qint64 total);

    // Runs read on a second thread and stores what it queues. Returns false when the user
    // cancelled. An exception on either side (a database failure) stops both and is thrown here.
    bool run(const std::function<void(Output&)>& read);

    // What the stored messages add up to, once run() has returned.
    MessageTally takeTally() { return std::move(tally_); }

private:
    using Batch = std::vector<ImportItem>;

    bool push(Batch batch);
    void finishReading(std::exception_ptr failure);
    void stop();
    // false when the user cancelled.
    bool store(Batch& batch);

    store::SessionDatabase& db_;
    ImportProgress& progress_;
    qint64 total_;
    store::MessageInfo::Writer infoWriter_;
    qsizetype unwrittenBytes_ = 0;
    // Added up on the reading thread, which has time to spare.
    MessageTally tally_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queue_;
    // Stored batches go back to the reading thread to be freed there: memory freed by the
    // thread that took it costs no lock, and the storing thread is the busier one.
    std::vector<Batch> spent_;
    bool readerDone_ = false;
    bool stopped_ = false;
    std::exception_ptr readerFailure_;
};

} // namespace rilo::importer
