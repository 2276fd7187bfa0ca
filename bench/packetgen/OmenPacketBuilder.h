#pragma once

#include "PacketEntry.h"
#include "PacketPlan.h"

#include <QList>

namespace rilo::bench {

// Lays a plan out as the files of an OMEN packet for the system id, in the byte layout OMEN
// systems send: the information file of "LABEL:option" lines, the binary system file with its
// area records, one "number:name" line per area, and the message file of headers and texts
// framed by the bytes 1, 2 and 3.
class OmenPacketBuilder {
public:
    OmenPacketBuilder(const PacketPlan& plan, QString id);

    QList<PacketEntry> build() const;

private:
    QByteArray infoFile() const;
    QByteArray systemFile() const;
    QByteArray namesFile() const;
    QByteArray messageFile() const;
    void appendHeader(int index, QByteArray& out) const;

    const PacketPlan& plan_;
    QString id_;
};

} // namespace rilo::bench
