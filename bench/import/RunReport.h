#pragma once

#include <QElapsedTimer>

namespace rilo::bench {

// Wall time since construction and the process's peak resident memory, so that a benchmark
// needs no outside timing tool.
class RunReport {
public:
    struct Figures {
        double seconds = 0;
        // The peak resident set (VmHWM); -1 where the system does not tell.
        long long peakKb = -1;
    };

    RunReport() { timer_.start(); }

    // The figures as they stand now.
    Figures take() const;

    // Prints "elapsed S s, peak memory K kB" on a line of its own.
    static void print(const Figures& figures);

private:
    static long long peakMemoryKb();

    QElapsedTimer timer_;
};

} // namespace rilo::bench
