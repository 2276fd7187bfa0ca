// Feeds a text to the decoder of UU, XX and Base64 files, as rilo-uudecode reads a file and the
// viewer a message body, and checks every name the cleaning gives: never empty, never a folder
// part, never hidden.

#include "compose/AttachmentName.h"
#include "compose/AttachmentSaver.h"
#include "compose/UuDecoder.h"
#include "store/Cp437.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkName(const QString& raw) {
    const QString name = rilo::compose::SafeAttachmentName(raw);
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(u':') || name.contains(QChar(0)) || name != name.trimmed())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rilo;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const compose::DecodedAttachment& found : compose::UuDecoder::decode(bytes))
        checkName(found.name);
    if (const auto block = compose::AttachmentSaver::FirstAttachment(store::cp437::decode(bytes)))
        checkName(block->name);
    // The name as a name alone, as Latin-1 (the decoder's reading) and as UTF-8.
    checkName(QString::fromLatin1(bytes));
    checkName(QString::fromUtf8(bytes));
    return 0;
}
