#include "TextFileReader.h"

#include "store/Cp437.h"
#include "store/Windows1252.h"

#include <QFile>
#include <QStringDecoder>

namespace rilo::compose {

std::optional<QString> ReadTextFile(const QString& path, bool ibmPc) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;

    QString text;
    if (ibmPc) {
        text = store::cp437::decode(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = store::windows1252::decode(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace rilo::compose
