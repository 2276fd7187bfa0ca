#pragma once

#include <QList>

#include <cstdint>

namespace rilo::bench {

// A small seeded generator (SplitMix64) with its own range reduction, so that a seed gives the
// same packet with every compiler and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : state_(seed) {}

    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A number from 0 to bound - 1; bound must be positive.
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

    // A number from low to high, both included.
    int between(int low, int high) { return low + below(high - low + 1); }

    bool chance(int percent) { return below(100) < percent; }

    template <typename T> const T& pick(const QList<T>& items) {
        return items[below(static_cast<int>(items.size()))];
    }

private:
    std::uint64_t state_;
};

} // namespace rilo::bench
