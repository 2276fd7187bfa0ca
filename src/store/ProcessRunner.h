#pragma once

#include <QString>
#include <QStringList>

namespace rilo::store {

// The outcome of running an external program (archiver, UU coder).
struct ProcessResult {
    bool started = false;
    bool crashed = false;
    int exitCode = -1;
    QString errorOutput;

    bool succeeded() const { return started && !crashed && exitCode == 0; }
};

// Runs external programs with an argument vector, never through a shell. The program is looked
// up on PATH unless it is given with a folder.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessResult run(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) = 0;
};

// Waits for the program in a local event loop, so that windows keep repainting meanwhile.
class QtProcessRunner : public ProcessRunner {
public:
    ProcessResult run(const QString& program, const QStringList& arguments,
                      const QString& workingFolder) override;
};

} // namespace rilo::store
