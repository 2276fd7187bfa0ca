#pragma once

#include "store/SessionRecords.h"

#include <QByteArrayView>

namespace rilo::importer {

// Turns one QWK message (its 128-byte header block and the text blocks after it) into a
// Messages record for the incoming folder.
class QwkMessageDecoder {
public:
    static constexpr qsizetype kBlockSize = 128;

    // keepRe: leave a leading "Re:" in subjects (the "AddRe" setting).
    explicit QwkMessageDecoder(bool keepRe);

    // The number of blocks of the message, header included, as its header gives it; 0 or less
    // when the block cannot be a message header. header holds kBlockSize bytes.
    static int blockCount(QByteArrayView header);

    // header holds kBlockSize bytes; text the blocks after it (possibly none).
    store::MessageRecord decode(QByteArrayView header, QByteArrayView text) const;

private:
    bool keepRe_;
};

} // namespace rilo::importer
