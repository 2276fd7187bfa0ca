#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace rilo::test {

// Builds small QWK packets in memory for tests. Texts are given as code page 437 bytes.
struct QwkMessage {
    char status = ' ';
    QByteArray number = "1";
    QByteArray date = "03-05-99";
    QByteArray time = "14:07";
    QByteArray to = "ALL";
    QByteArray from = "MATTI MEIKALAINEN";
    QByteArray subject = "Testi";
    QByteArray reference = "0";
    int conference = 1;
    // Body lines joined with byte 227.
    QByteArray body = "Hei\xE3";
};

// One 128-byte header block; blockCount 0 means "1 + the body's blocks".
QByteArray qwkHeader(const QwkMessage& message, int blockCount);
// The title block followed by every message with its body blocks (zero-padded).
QByteArray qwkMessagesDat(const QList<QwkMessage>& messages);
// A control file with the given conferences (number, name).
QByteArray qwkControlDat(const QByteArray& bbsName, const QByteArray& bbsId, const QByteArray& user,
                         const QList<QPair<int, QByteArray>>& conferences, int totalMessages);

// Writes a ZIP archive with libzip; false on failure.
bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries);

} // namespace rilo::test
