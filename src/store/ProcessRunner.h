#pragma once

#include <QString>
#include <QStringList>

namespace rilo::store {

// The outcome of running an external program (archiver, UU coder).
struct ProcessResult {
    bool started = false;
    bool crashed = false;
    // The signal's number when the program crashed.
    int exitCode = -1;
    QString errorOutput;

    bool succeeded() const { return started && !crashed && exitCode == 0; }
    // How the program ended, for a Finnish message: "paluuarvo 2" or "kaatui, signaali 11".
    QString endText() const;
};

// Runs external programs with an argument vector, never through a shell. The program is looked
// up on PATH unless it is given with a folder.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessResult run(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) = 0;
    // The same, keeping what the program writes to its standard output (archive listings).
    virtual ProcessResult runForOutput(const QString& program, const QStringList& arguments,
                                       const QString& workingFolder, QString* output) {
        output->clear();
        return run(program, arguments, workingFolder);
    }
};

// Waits for the program in a local event loop, so that windows keep repainting meanwhile.
class QtProcessRunner : public ProcessRunner {
public:
    ProcessResult run(const QString& program, const QStringList& arguments,
                      const QString& workingFolder) override;
    ProcessResult runForOutput(const QString& program, const QStringList& arguments,
                               const QString& workingFolder, QString* output) override;

private:
    ProcessResult start(const QString& program, const QStringList& arguments,
                        const QString& workingFolder, QString* output);
};

} // namespace rilo::store
