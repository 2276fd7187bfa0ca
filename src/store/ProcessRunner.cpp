#include "ProcessRunner.h"

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>

namespace rilo::store {

ProcessResult QtProcessRunner::run(const QString& program, const QStringList& arguments,
                                   const QString& workingFolder) {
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
    result.exitCode = process.exitCode();
    result.errorOutput = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return result;
}

} // namespace rilo::store
