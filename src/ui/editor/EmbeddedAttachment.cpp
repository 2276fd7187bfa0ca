#include "ui/editor/EmbeddedAttachment.h"

namespace rilo::ui {

QString EmbeddedAttachment::caption() const {
    // Whole kilobytes, rounded up, so that a small file does not read as nothing.
    const qint64 kilobytes = (size + 1023) / 1024;
    return QStringLiteral("Liite: %1, %2 kt, 1 osa").arg(name).arg(kilobytes);
}

} // namespace rilo::ui
