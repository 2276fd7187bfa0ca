#include "LargeBuffer.h"

#include <sys/mman.h>

#include <new>

namespace rilo::importer {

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
    data_ = static_cast<char*>(memory);
}

void LargeBuffer::prefault(qsizetype from, qsizetype to) {
    // Whole pages only: madvise wants an aligned start.
    constexpr qsizetype kPage = 4096;
    from = (from + kPage - 1) / kPage * kPage;
    if (!data_ || from >= to)
        return;
    // Older systems do not know the advice; the pages are then made as they are written.
    madvise(data_ + from, size_t(to - from), MADV_POPULATE_WRITE);
}

LargeBuffer::~LargeBuffer() {
    if (data_)
        munmap(data_, size_t(size_));
}

} // namespace rilo::importer
