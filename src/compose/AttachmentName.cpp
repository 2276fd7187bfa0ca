#include "AttachmentName.h"

namespace rilo::compose {

QString SafeAttachmentName(const QString& name) {
    QString safe = name;
    const qsizetype cut =
        std::max({safe.lastIndexOf(u'/'), safe.lastIndexOf(u'\\'), safe.lastIndexOf(u':')});
    safe = safe.mid(cut + 1);
    safe.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    while (safe.contains(QStringLiteral("..")))
        safe.replace(QStringLiteral(".."), QStringLiteral("."));
    // Leading dots and blanks of any kind (no-break space and U+0085 too) are removed
    // together: a blank between dots would otherwise stop the stripping and be trimmed away
    // afterwards, leaving a hidden file's name.
    qsizetype start = 0;
    while (start < safe.size() && (safe[start] == u'.' || safe[start].isSpace()))
        ++start;
    safe.remove(0, start);
    safe = safe.trimmed();
    return safe.isEmpty() ? QStringLiteral("liite") : safe;
}

} // namespace rilo::compose
