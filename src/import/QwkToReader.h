#pragma once

#include <QByteArray>
#include <QHash>

namespace rilo::importer {

// What a QWKE door tells the reader about its conferences (TOREADER.EXT, lines such as
// "AREA 12 aXA"). Only the sender rule is taken: "A" (any name may be given as the sender) and
// "H" (a handle, the user's alias, is used) let the user choose the sender, which the area's
// AliasAllowed status bit stands for. Unknown lines and letters are passed over.
class QwkToReader {
public:
    static QwkToReader parse(const QByteArray& bytes);

    // Status bits the door adds to the conference with this number (0 when it names none).
    int extraStatus(int conference) const { return extra_.value(conference, 0); }

private:
    QHash<int, int> extra_;
};

} // namespace rilo::importer
