#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace rilo::compose {

// One file found in a text: its name as the "begin" line gives it (unchecked) and its data.
struct DecodedAttachment {
    QString name;
    QByteArray data;
    // False when the text ended before the closing line.
    bool complete = false;
};

// Finds UU, XX and Base64 ("begin-base64") encoded files in a text. A file split into parts is
// joined when its parts follow each other in order: lines between them that are not encoded
// data (message headers, "section" lines, signatures) are skipped.
class UuDecoder {
public:
    static QList<DecodedAttachment> decode(QByteArrayView text);
};

} // namespace rilo::compose
