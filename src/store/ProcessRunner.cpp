#include "ProcessRunner.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>

namespace rilo::store {

QString ProcessResult::endText() const {
    if (crashed)
        return QStringLiteral("kaatui, signaali %1").arg(exitCode);
    return QStringLiteral("paluuarvo %1").arg(exitCode);
}

ProcessResult QtProcessRunner::run(const QString& program, const QStringList& arguments,
                                   const QString& workingFolder) {
    return start(program, arguments, workingFolder, nullptr);
}

ProcessResult QtProcessRunner::runForOutput(const QString& program, const QStringList& arguments,
                                            const QString& workingFolder, QString* output) {
    output->clear();
    return start(program, arguments, workingFolder, output);
}

ProcessResult QtProcessRunner::start(const QString& program, const QStringList& arguments,
                                     const QString& workingFolder, QString* output) {
    ProcessResult result;
    const QString executable =
        program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return result;

    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart || e == QProcess::Crashed)
            loop.quit();
    });
    process.start();
    if (!process.waitForStarted(10000))
        return result;
    result.started = true;
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    // A crashed program has no exit code; the number Qt reports then is the signal's.
    result.exitCode = process.exitCode();
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.errorOutput = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return result;
}

} // namespace rilo::store
