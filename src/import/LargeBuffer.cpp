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

LargeBuffer::~LargeBuffer() {
    if (data_)
        munmap(data_, size_t(size_));
}

} // namespace rilo::importer
