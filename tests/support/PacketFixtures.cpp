#include "PacketFixtures.h"

#include <QFile>

#include <zip.h>

namespace rilo::test {
namespace {

void put(QByteArray& block, int offset, int length, const QByteArray& text) {
    block.replace(offset, length, text.left(length).leftJustified(length, ' '));
}

} // namespace

QByteArray qwkHeader(const QwkMessage& m, int blockCount) {
    QByteArray block(128, ' ');
    block[0] = m.status;
    put(block, 1, 7, m.number);
    put(block, 8, 8, m.date);
    put(block, 16, 5, m.time);
    put(block, 21, 25, m.to);
    put(block, 46, 25, m.from);
    put(block, 71, 25, m.subject);
    put(block, 108, 8, m.reference);
    put(block, 116, 6, QByteArray::number(blockCount));
    block[122] = char(0xE1);
    block[123] = char(m.conference & 0xFF);
    block[124] = char((m.conference >> 8) & 0xFF);
    block[125] = 0;
    block[126] = 0;
    block[127] = ' ';
    return block;
}

QByteArray qwkMessagesDat(const QList<QwkMessage>& messages) {
    QByteArray data = QByteArray("Produced by rilo tests").leftJustified(128, ' ');
    for (const QwkMessage& m : messages) {
        const int bodyBlocks = int((m.body.size() + 127) / 128);
        data += qwkHeader(m, 1 + bodyBlocks);
        QByteArray body = m.body;
        body.append(QByteArray(bodyBlocks * 128 - body.size(), '\0'));
        data += body;
    }
    return data;
}

QByteArray qwkControlDat(const QByteArray& bbsName, const QByteArray& bbsId, const QByteArray& user,
                         const QList<QPair<int, QByteArray>>& conferences, int totalMessages) {
    QByteArrayList lines{bbsName,
                         "Helsinki",
                         "09-123 4567",
                         "Sysop Sysop",
                         "PCBOARD," + bbsId,
                         "03-05-1999,14:07:00",
                         user,
                         "",
                         "0",
                         QByteArray::number(totalMessages),
                         QByteArray::number(conferences.size() - 1)};
    for (const auto& [number, name] : conferences) {
        lines.append(QByteArray::number(number));
        lines.append(name);
    }
    return lines.join("\r\n") + "\r\n";
}

bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source =
            zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source,
                                    ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

} // namespace rilo::test
