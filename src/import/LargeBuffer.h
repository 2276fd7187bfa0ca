#pragma once

#include <QtGlobal>

namespace rilo::importer {

// Memory for one large unpacked file (a MESSAGES.DAT of a hundred megabytes). Taken straight
// from the system and asked for in huge pages, so filling it costs a few dozen page faults
// instead of tens of thousands. Throws std::bad_alloc when the memory is not there.
class LargeBuffer {
public:
    explicit LargeBuffer(qsizetype size);
    ~LargeBuffer();
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    // Has the system fill [from, to) with zeroed pages now, so that writing there later costs
    // no page faults. Safe while another thread writes into the buffer: no byte is touched. The
    // kernel holds the process's memory map while it fills each range.
    void prefault(qsizetype from, qsizetype to);

    // The same through this thread's own page faults, which take no process-wide lock: threads
    // loading libraries meanwhile (a window starting) need not wait. Each page gets an atomic
    // or with zero, a write that keeps whatever another thread has written there. Also for
    // memory a read() is to fill: faults inside the kernel's copy would wait for the map.
    void prefaultByWriting(qsizetype from, qsizetype to);

    char* data() { return data_; }
    const char* data() const { return data_; }
    qsizetype size() const { return size_; }

private:
    char* data_ = nullptr;
    qsizetype size_ = 0;
};

} // namespace rilo::importer
