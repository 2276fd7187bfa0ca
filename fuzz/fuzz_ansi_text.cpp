// Feeds a message text, decoded as the viewer decodes code page 437, to the ANSI rendering. The
// runs must hold exactly the plain text, with colours inside the 8 of the PC text mode.

#include "store/AnsiText.h"
#include "store/Cp437.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rilo::store;
    const QString text =
        cp437::decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QList<AnsiRun> runs = ansi::parse(text);
    const QString plain = ansi::plainText(text);
    QString joined;
    for (const AnsiRun& run : runs) {
        joined += run.text;
        for (int colour : {run.style.foreground, run.style.background}) {
            if (colour < -1 || colour > 7)
                std::abort();
        }
    }
    if (joined != plain)
        std::abort();
    (void)ansi::hasEscapes(text);
    return 0;
}
