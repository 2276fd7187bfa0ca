// Feeds one QWK message with a HEADERS.DAT to the message decoding: the first byte sets the
// decoder's options, the next two give the length of HEADERS.DAT (little-endian), then come
// HEADERS.DAT, the 128-byte header block (filled up with blanks when short) and the message text
// with its QWKE, PCBoard and machine lines. The message sits at offset 128, so its section is
// "[80]".

#include "import/KludgeLines.h"
#include "import/QwkHeadersFile.h"
#include "import/QwkMessageDecoder.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rilo;
    if (size < 3)
        return 0;
    const uint8_t options = data[0];
    const size_t headersSize = std::min<size_t>(size - 3, data[1] | (size_t(data[2]) << 8));
    const auto* bytes = reinterpret_cast<const char*>(data);
    const QByteArray headersDat(bytes + 3, qsizetype(headersSize));
    const QByteArrayView rest(bytes + 3 + headersSize, qsizetype(size - 3 - headersSize));
    QByteArray header = rest.first(std::min<qsizetype>(rest.size(), 128)).toByteArray();
    header.append(128 - header.size(), ' ');
    const QByteArrayView text = rest.size() > 128 ? rest.sliced(128) : QByteArrayView();

    importer::QwkHeadersFile headers = importer::QwkHeadersFile::parse(headersDat);
    const importer::QwkHeaderSection* section = headers.take(128);
    (void)headers.unreadableEntries();
    (void)headers.unmatchedSections();
    (void)importer::QwkMessageDecoder::blockCount(header);
    (void)importer::QwkMessageDecoder::number(header);
    (void)importer::QwkMessageDecoder::conference(header);
    (void)importer::QwkMessageDecoder::reference(header);

    const importer::QwkMessageDecoder decoder((options & 1) != 0, (options & 2) != 0);
    store::MessageInfo info;
    (void)decoder.decode(header, text, section, (options & 4) ? &info : nullptr);
    store::MessageInfo utf8Info;
    (void)decoder.decodeUtf8(header, text, section, (options & 4) ? &utf8Info : nullptr);
    // The zone code reader on its own, given the start of the text.
    (void)importer::KludgeLines::zoneOffset(
        QString::fromLatin1(text.first(std::min<qsizetype>(text.size(), 8))));
    return 0;
}
