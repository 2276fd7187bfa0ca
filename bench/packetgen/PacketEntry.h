#pragma once

#include <QByteArray>
#include <QString>

namespace rilo::bench {

// One file of a packet: its name inside the archive and its bytes.
struct PacketEntry {
    QString name;
    QByteArray data;
};

} // namespace rilo::bench
