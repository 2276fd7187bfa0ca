#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace rilo::compose {

// The encodings a file can travel in as message text. The numbers are the "AttachmentFormat"
// setting.
enum class AttachmentFormat { Uu = 0, Xx = 1, Base64 = 2 };

// Encodes one file as text lines: "begin 644 NAME", the data and the closing lines ("end", or
// "====" for Base64), in the layout sharutils' uudecode reads.
class UuEncoder {
public:
    static QStringList encode(const QByteArray& data, const QString& name, AttachmentFormat format);

    // Splits encoded lines into parts of at most maxLines lines each; zero or fewer means no
    // limit. A text that fits is one part as it is; otherwise every part begins with a
    // "section N of M of file NAME" line that multi-part decoders recognise.
    static QList<QStringList> split(const QStringList& lines, int maxLines, const QString& name);
};

} // namespace rilo::compose
