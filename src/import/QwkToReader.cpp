#include "import/QwkToReader.h"

#include "store/SessionCodes.h"

#include <QList>

namespace rilo::importer {

QwkToReader QwkToReader::parse(const QByteArray& bytes) {
    QwkToReader result;
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 3 || words.at(0).toUpper() != "AREA")
            continue;
        bool ok = false;
        const int conference = words.at(1).toInt(&ok);
        if (!ok || conference < 0)
            continue;
        const QByteArray& flags = words.at(2);
        if (flags.contains('A') || flags.contains('H'))
            result.extra_[conference] |= store::areastatus::AliasAllowed;
    }
    return result;
}

} // namespace rilo::importer
