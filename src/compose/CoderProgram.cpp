#include "CoderProgram.h"

#include "store/ProcessRunner.h"

#include <QDir>
#include <QFileInfo>

namespace rilo::compose {

QString CoderProgram(const QString& setting, const QString& bundledName,
                     const QString& programFolder) {
    const QString name = setting.trimmed().isEmpty() ? bundledName : setting.trimmed();
    if (name.contains(u'/') || programFolder.isEmpty())
        return name;
    const QFileInfo beside(QDir(programFolder).filePath(name));
    return beside.isFile() && beside.isExecutable() ? beside.absoluteFilePath() : name;
}

QString CoderFailureText(const QString& program, const store::ProcessResult& result) {
    if (result.succeeded())
        return QString();
    return result.started ? QStringLiteral("Ohjelman %1 suoritus epäonnistui.").arg(program)
                          : QStringLiteral("Ohjelmaa %1 ei voitu käynnistää.").arg(program);
}

} // namespace rilo::compose
