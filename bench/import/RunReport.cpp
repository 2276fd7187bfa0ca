#include "RunReport.h"

#include <cstdio>
#include <cstring>

namespace rilo::bench {

RunReport::Figures RunReport::take() const {
    return {static_cast<double>(timer_.nsecsElapsed()) / 1e9, peakMemoryKb()};
}

void RunReport::print(const Figures& figures) {
    std::printf("elapsed %.3f s, peak memory %lld kB\n", figures.seconds, figures.peakKb);
    std::fflush(stdout);
}

long long RunReport::peakMemoryKb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    long long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            std::sscanf(line + 6, "%lld", &kb);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

} // namespace rilo::bench
