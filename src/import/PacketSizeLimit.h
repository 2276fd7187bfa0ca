#pragma once

#include <QString>
#include <QtGlobal>

namespace rilo::importer {

// An unpacked packet is held in memory whole, so what it may hold is bounded before any of it
// is read: by 2 GiB, or half of the machine's memory when that is less. Archive entries are
// also checked against what their compressed size can give.
qint64 packetSizeLimit();

// The most that compressedSize bytes of deflated data can inflate to (deflate gives at most
// about 1032 bytes for one).
qint64 largestInflatedSize(qint64 compressedSize);

// A size for the user, in Finnish units: "540 tavua", "12,3 Mt", "4,0 Gt".
QString sizeText(qint64 bytes);

// The Finnish refusals: one file of the packet over the bound, or all of them together.
QString fileTooLarge(const QString& packetName, const QString& fileName, qint64 size);
QString packetTooLarge(const QString& packetName, qint64 size);

} // namespace rilo::importer
