#pragma once

#include "store/ProcessRunner.h"

namespace rilo::soak {

// Starts no outside program: a soak must not run what random typing made of the settings'
// command lines. Every call fails as a missing program does.
class SoakRunner : public store::ProcessRunner {
public:
    store::ProcessResult run(const QString&, const QStringList&, const QString&) override {
        return {};
    }
};

} // namespace rilo::soak
