/*
 * Walks the headers of a MESSAGES.DAT image block by block, noting where each message starts, and
 * then fills in the reply links from the spans it found. An accepted header's block count leads
 * straight to the next header, while a block that does not pass as a header moves the walk on by
 * one. The buffer's address and size are kept so that madeFrom() can later tell whether the index
 * belongs to the bytes at hand.
 */
#include "QwkMessageIndex.h"

#include "ImportPipeline.h"
#include "QwkHeaderCheck.h"
#include "QwkMessageDecoder.h"

#include <QHash>
#include <QPair>

#include <algorithm>

namespace rilo::importer {
namespace {

constexpr qsizetype kBlock = QwkMessageDecoder::kBlockSize;

bool allZero(QByteArrayView block) {
    return std::all_of(block.begin(), block.end(), [](char c) { return c == '\0'; });
}

void linkFirstAnswers(std::vector<QwkMessageIndex::Span>& spans) {
    QHash<QPair<int, int>, int> firstAnswer; // (area, answered number) → answer's number
    for (const QwkMessageIndex::Span& m : spans) {
        // A message that names itself answers nothing.
        const QPair<int, int> key{m.area, m.chainPrev};
        // The first insert wins, which keeps packet order: if 12 and later 15 answer 10 in the
        // same area, 10 gets chainNext 12.
        if (m.chainPrev > 0 && m.chainPrev != m.nbr && !firstAnswer.contains(key))
            firstAnswer.insert(key, m.nbr);
    }
    for (QwkMessageIndex::Span& m : spans)
        m.chainNext = firstAnswer.value({m.area, m.nbr}, 0);
}

} // namespace

QwkMessageIndex QwkMessageIndex::build(const QByteArray& messages) {
    QwkMessageIndex index;
    index.source = messages.constData();
    index.size = messages.size();
    // Block 0 is the packet's title; a partial block at the end is ignored.
    const qsizetype blocks = std::max<qsizetype>(messages.size() / kBlock - 1, 0);
    index.spans.reserve(std::size_t(blocks / 8 + 1));
    qsizetype& consumed = index.consumed;
    while (consumed < blocks) {
        const QByteArrayView header(messages.constData() + (consumed + 1) * kBlock, kBlock);
        const int count = QwkMessageDecoder::blockCount(header);
        // Not a header (a stray zero block or damage): try the next block.
        if (count <= 0 || allZero(header) || !plausibleHeader(header)) {
            ++index.skipped;
            ++consumed;
            continue;
        }
        // What is left includes this header's own block: with 10 blocks and 8 consumed, a count of
        // 2 fits and 3 ends the walk.
        if (count > blocks - consumed) {
            index.cutShort = true;
            break;
        }
        if (QwkMessageDecoder::isVote(header)) {
            index.voteBlocks.push_back(consumed + 1);
        } else {
            index.spans.push_back({consumed + 1, count, QwkMessageDecoder::conference(header),
                                   QwkMessageDecoder::number(header),
                                   unwrappedChainNumber(QwkMessageDecoder::reference(header))});
        }
        consumed += count;
    }
    linkFirstAnswers(index.spans);
    return index;
}

} // namespace rilo::importer
