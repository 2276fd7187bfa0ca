#pragma once

#include <QDir>
#include <QString>

namespace rilo::reply {

// The mail system's identifier names the reply files; it comes from the packet, so it must not
// lead out of the folder.
inline bool usableAsFileName(const QString& bbsId) {
    if (bbsId.isEmpty())
        return false;
    for (const QChar c : bbsId) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// A path as shown in messages to the user.
inline QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace rilo::reply
