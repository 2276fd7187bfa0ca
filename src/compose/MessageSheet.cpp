#include "MessageSheet.h"

namespace rilo::compose {

QStringList MessageSheet::headerBlock() const {
    const auto line = [](const QString& label, const QString& value) {
        return label.leftJustified(13) + QStringLiteral(": ") + value;
    };
    return {line(QStringLiteral("BBS"), bbsName),    line(QStringLiteral("Päiväys"), date),
            line(QStringLiteral("Lähettäjä"), from), line(QStringLiteral("Vastaanottaja"), to),
            line(QStringLiteral("Aihe"), subject),   QString()};
}

QString MessageSheet::text(bool withHeaders) const {
    QString plain = body;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = withHeaders ? headerBlock() : QStringList();
    lines += plain.split(u'\n');
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace rilo::compose
