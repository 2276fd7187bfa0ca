#include "SoakRunner.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace rilo::soak {

bool SoakRunner::allowed(const QString& program) {
    static const QStringList known = {u"rilo-uuencode"_s, u"rilo-uudecode"_s, u"arj"_s,  u"lha"_s,
                                      u"jlha"_s,          u"zip"_s,           u"unzip"_s};
    return known.contains(QFileInfo(program).fileName());
}

store::ProcessResult SoakRunner::run(const QString& program, const QStringList& arguments,
                                     const QString& workingFolder) {
    if (!allowed(program))
        return {};
    ++busy_;
    store::ProcessResult result = real_.run(program, arguments, workingFolder);
    --busy_;
    return result;
}

store::ProcessResult SoakRunner::runForOutput(const QString& program, const QStringList& arguments,
                                              const QString& workingFolder, QString* output) {
    output->clear();
    if (!allowed(program))
        return {};
    ++busy_;
    store::ProcessResult result = real_.runForOutput(program, arguments, workingFolder, output);
    --busy_;
    return result;
}

} // namespace rilo::soak
