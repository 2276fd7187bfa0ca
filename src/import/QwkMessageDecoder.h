#pragma once

#include "store/SessionRecords.h"

#include <QByteArrayView>

namespace rilo::importer {

struct QwkHeaderSection;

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

    // The header's status byte for the records of polls and votes, which are no messages.
    static bool isVote(QByteArrayView header) { return header[0] == 'V'; }

    // header holds kBlockSize bytes; text the blocks after it (possibly none). full: the
    // message's section of HEADERS.DAT, when the packet has one for it. Long fields ("@FROM"
    // lines, QWKE lines, HEADERS.DAT) win over the header's 25 characters; of two long values
    // for one field the longer wins.
    store::MessageRecord decode(QByteArrayView header, QByteArrayView text,
                                const QwkHeaderSection* full = nullptr) const;

private:
    bool keepRe_;
};

} // namespace rilo::importer
