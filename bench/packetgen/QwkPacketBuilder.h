#pragma once

#include "PacketEntry.h"
#include "PacketPlan.h"

#include <QList>

namespace rilo::bench {

// Lays a plan out as the files of a QWK packet: CONTROL.DAT, MESSAGES.DAT in 128-byte blocks
// (names in capitals, line ends as the byte 0xE3, long fields in PCBoard extended lines) and one
// index file for every conference that holds messages, as QWK doors send them. A QWKE packet
// carries its long fields in "To:", "From:" and "Subject:" lines instead and adds HEADERS.DAT with
// every message's full header.
class QwkPacketBuilder {
public:
    QwkPacketBuilder(const PacketPlan& plan, QString bbsId, bool qwke = false);

    QList<PacketEntry> build() const;

private:
    QByteArray controlFile() const;
    // Also collects the block numbers of the headers, one list per area, for the index files.
    // headers: HEADERS.DAT is written into it when not null.
    QByteArray messagesFile(QList<QList<int>>* areaBlocks, QByteArray* headers) const;
    void appendHeaderSection(int index, qsizetype offset, QByteArray& out) const;
    static QByteArray indexFile(int areaNbr, const QList<int>& blocks);
    void appendHeader(int index, qsizetype textLength, int logicalNumber, QByteArray& out) const;

    const PacketPlan& plan_;
    QString bbsId_;
    bool qwke_;
};

} // namespace rilo::bench
