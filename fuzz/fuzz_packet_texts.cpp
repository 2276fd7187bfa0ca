// Feeds the files a packet brings beside its messages to the readers that pick them out: the
// welcome, news and goodbye screens CONTROL.DAT names, bulletins, lists of new files, the OMEN
// bulletins, and the QWKE door's TOREADER.EXT. The first byte sets the options (bits 0-1 the
// character set, bit 2 an OMEN packet); then come files, each a name length (one byte), the
// name, a content length (two bytes, little-endian) and the content. Every text found must have
// a name without a folder part, a title, and a body that is not blank, with CR LF line ends only.

#include "import/PacketContents.h"
#include "import/PacketTextFiles.h"
#include "import/QwkToReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace rilo;

void check(const QList<store::PacketText>& texts) {
    for (const store::PacketText& text : texts) {
        if (text.fileName.isEmpty() || text.fileName.contains(u'/') ||
            text.fileName.contains(u'\\') || text.title.isEmpty() || text.body.trimmed().isEmpty())
            std::abort();
        for (qsizetype i = 0; i < text.body.size(); ++i) {
            const QChar c = text.body.at(i);
            if ((c == u'\r' && (i + 1 == text.body.size() || text.body.at(i + 1) != u'\n')) ||
                (c == u'\n' && (i == 0 || text.body.at(i - 1) != u'\r')))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int charset = data[0] & 3;
    const bool omen = (data[0] & 4) != 0;
    const auto* bytes = reinterpret_cast<const char*>(data);
    importer::PacketContents contents;
    size_t at = 1;
    while (at < size) {
        const size_t nameSize = std::min<size_t>(data[at], size - at - 1);
        const QString name = QString::fromLatin1(bytes + at + 1, qsizetype(nameSize));
        at += 1 + nameSize;
        size_t contentSize = 0;
        if (at + 2 <= size) {
            contentSize = std::min<size_t>(data[at] | (size_t(data[at + 1]) << 8), size - at - 2);
            at += 2;
        } else {
            at = size;
        }
        contents.add(name, QByteArray(bytes + at, qsizetype(contentSize)));
        at += contentSize;
    }

    check(omen ? importer::omenPacketTexts(contents, charset)
               : importer::qwkPacketTexts(contents, charset));
    const QByteArray* toReader = contents.find(u"TOREADER.EXT");
    const importer::QwkToReader door = importer::QwkToReader::parse(toReader ? *toReader : "");
    (void)door.extraStatus(7);
    return 0;
}
