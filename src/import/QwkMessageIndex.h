#pragma once

#include <QByteArray>

#include <vector>

namespace rilo::importer {

// Where each message of a QWK MESSAGES.DAT lies and which message answers which, found from the
// 128-byte headers alone. It needs nothing but the file's bytes, so it can be made ahead, on the
// thread that unpacked the packet while the window was being built.
struct QwkMessageIndex {
    struct Span {
        qsizetype block; // the header's block; block 0 is the packet's title
        int count;       // blocks, the header's own included
        int area;
        int nbr;
        int chainPrev;     // a negative reference n as 65536 + n
        int chainNext = 0; // the first answer's number, once linked
    };

    // Walks the headers of messages. Blocks that are no header are skipped and counted; a
    // message cut short by the file's end ends the walk. Each answered message gets the number
    // of its first answer in packet order, as the links made over a stored session
    // (linkFirstAnswers of ReplyLinks) would.
    static QwkMessageIndex build(const QByteArray& messages);

    // True when this was made from these very bytes.
    bool madeFrom(const QByteArray& messages) const {
        return source == messages.constData() && size == messages.size();
    }

    std::vector<Span> spans; // messages, votes left out, in packet order
    std::vector<qsizetype> voteBlocks;
    qsizetype consumed = 0; // blocks walked, skipped ones included
    qsizetype skipped = 0;
    bool cutShort = false;
    const char* source = nullptr;
    qsizetype size = 0;
};

} // namespace rilo::importer
