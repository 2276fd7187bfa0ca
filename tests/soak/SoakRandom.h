#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <random>

namespace rilo::soak {

// The one source of chance in a soak run, so that a printed seed names the run.
class SoakRandom {
public:
    explicit SoakRandom(std::uint64_t seed)
        : engine_(seed) {}

    // 0 ≤ result < n; 0 when n ≤ 0.
    int below(int n) {
        if (n <= 0)
            return 0;
        return int(std::uniform_int_distribution<int>(0, n - 1)(engine_));
    }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> const T& pick(const QList<T>& items) {
        return items.at(below(int(items.size())));
    }
    // A few words of Finnish-looking text, now and then with letters code page 437 lacks,
    // control characters or a very long word.
    QString text(int maxWords);

private:
    std::mt19937_64 engine_;
};

} // namespace rilo::soak
