#include "LargeBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <new>

namespace rilo::importer {
namespace {

constexpr qsizetype kPage = 4096;

} // namespace

LargeBuffer::LargeBuffer(qsizetype size)
    : size_(size) {
    if (size <= 0)
        return;
    void* memory =
        mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    // Only a hint: without huge pages the buffer works the same, only slower to fill.
    madvise(memory, size_t(size), MADV_HUGEPAGE);
    // A child process started meanwhile (an archiver, the session bus's helper that Qt starts)
    // neither gets the buffer nor makes every page of it copy-on-write while it runs.
    madvise(memory, size_t(size), MADV_DONTFORK);
    data_ = static_cast<char*>(memory);
}

void LargeBuffer::prefault(qsizetype from, qsizetype to) {
    // Whole pages only: madvise wants an aligned start.
    from = (from + kPage - 1) / kPage * kPage;
    if (!data_ || from >= to)
        return;
    // A few megabytes at a time: the kernel holds the process's memory map while it fills a
    // range, and other threads (a window starting, loading its libraries) wait for it meanwhile.
    // Older systems do not know the advice; the pages are then made as they are written.
    constexpr qsizetype kChunk = 4 * 1024 * 1024;
    for (qsizetype at = from; at < to; at += kChunk) {
        if (madvise(data_ + at, size_t(std::min(kChunk, to - at)), MADV_POPULATE_WRITE) != 0)
            return;
    }
}

void LargeBuffer::prefaultByWriting(qsizetype from, qsizetype to) {
    char* const data = data_;
    const qsizetype end = std::min(to, size_);
    for (qsizetype at = (from + kPage - 1) / kPage * kPage; data && at < end; at += kPage)
        std::atomic_ref<char>(data[at]).fetch_or(0, std::memory_order_relaxed);
}

LargeBuffer::~LargeBuffer() {
    if (data_)
        munmap(data_, size_t(size_));
}

} // namespace rilo::importer
