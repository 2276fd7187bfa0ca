#include "AttachmentName.h"

namespace rilo::compose {

QString SafeAttachmentName(const QString& name) {
    QString safe = name.trimmed();
    const qsizetype cut =
        std::max({safe.lastIndexOf(u'/'), safe.lastIndexOf(u'\\'), safe.lastIndexOf(u':')});
    safe = safe.mid(cut + 1);
    safe.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    while (safe.contains(QStringLiteral("..")))
        safe.replace(QStringLiteral(".."), QStringLiteral("."));
    while (safe.startsWith(u'.') || safe.startsWith(u' '))
        safe.remove(0, 1);
    safe = safe.trimmed();
    return safe.isEmpty() ? QStringLiteral("liite") : safe;
}

} // namespace rilo::compose
