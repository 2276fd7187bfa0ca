#pragma once

#include "store/ProcessRunner.h"

namespace rilo::soak {

// Runs rilo's own helper programs and the archivers for real and refuses every other program:
// a soak must not run what random typing made of the settings' command lines. While a program
// runs the program waits with user input held back, so the monkey waits too (busy()).
class SoakRunner : public store::ProcessRunner {
public:
    store::ProcessResult run(const QString& program, const QStringList& arguments,
                             const QString& workingFolder) override;
    store::ProcessResult runForOutput(const QString& program, const QStringList& arguments,
                                      const QString& workingFolder, QString* output) override;

    bool busy() const { return busy_ > 0; }

private:
    static bool allowed(const QString& program);

    store::QtProcessRunner real_;
    int busy_ = 0;
};

} // namespace rilo::soak
