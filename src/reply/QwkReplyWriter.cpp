#include "QwkReplyWriter.h"
#include "ReplyFileName.h"
#include "import/QwkFields.h"

#include "QwkReplyMessage.h"
#include "store/SessionDatabase.h"
#include "store/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace rilo::reply {
namespace {

constexpr qsizetype kBlock = QwkReplyMessage::kBlockSize;
constexpr int kBlocksAt = 116;
constexpr int kBlocksWidth = 6;
const QString kHeadersName = QStringLiteral("HEADERS.DAT");

ReplyWriteResult failure(ReplyWriteResult result, const QString& message) {
    result.ok = false;
    result.error = message;
    result.written = 0;
    return result;
}

// True when the title block names bbsId: its bytes, letter case ignored, then zeros or blanks.
bool isTitleOf(QByteArrayView block, const QString& bbsId) {
    QByteArrayView name = block;
    while (!name.isEmpty() && (name.back() == '\0' || name.back() == ' '))
        name.chop(1);
    return QString::fromLatin1(name).compare(bbsId, Qt::CaseInsensitive) == 0;
}

// The number of message headers in a reply file of whole blocks, walked by their block counts;
// nothing when a count is not positive or walks past the end.
std::optional<int> countHeaders(QByteArrayView file) {
    const qsizetype blocks = file.size() / kBlock;
    int headers = 0;
    for (qsizetype p = 1; p < blocks; ++headers) {
        const int count = importer::qwkNumber(file.sliced(p * kBlock + kBlocksAt, kBlocksWidth));
        if (count < 1 || count > blocks - p)
            return std::nullopt;
        p += count;
    }
    return headers;
}

} // namespace

QString QwkReplyWriter::loadEarlier(const QString& path, const QString& bbsId, QByteArray* bytes,
                                    int* headers) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Aiempaa vastaustiedostoa %1 ei voi lukea.").arg(shownPath(path));
    *bytes = file.readAll();
    const QString damaged =
        QStringLiteral("Aiempi vastaustiedosto %1 on vahingoittunut.").arg(shownPath(path));
    if (bytes->size() < kBlock || bytes->size() % kBlock != 0)
        return damaged;
    if (!isTitleOf(QByteArrayView(*bytes).first(kBlock), bbsId))
        return QStringLiteral("Aiempi vastaustiedosto %1 ei kuulu tälle BBS:lle (%2).")
            .arg(shownPath(path), bbsId);
    const std::optional<int> count = countHeaders(*bytes);
    if (!count)
        return damaged;
    *headers = *count;
    return {};
}

QList<store::MessageRecord> QwkReplyWriter::newMessages() {
    // Outbox records with a pending decision are held for a command; QWK replies carry none.
    store::Statement select = db_.database().prepare(
        QStringLiteral(
            "SELECT %1 FROM \"Messages\" WHERE \"Folder\" = %2 AND \"Data\" < 0 ORDER BY \"Index\"")
            .arg(QLatin1String(store::SessionDatabase::messageColumns()))
            .arg(store::folder::Outbox));
    QList<store::MessageRecord> messages;
    while (select.next())
        messages.append(store::SessionDatabase::readMessage(select));
    return messages;
}

QwkReplyWriter::QwkReplyWriter(store::SessionDatabase& db, importer::ImportProgress& progress,
                               bool qwke, bool utf8)
    : db_(db)
    , progress_(progress)
    , qwke_(qwke)
    , utf8_(utf8) {}

ReplyWriteResult QwkReplyWriter::write(const QString& folder) {
    const store::SessionRecord session = db_.session();
    const QString bbsId = session.bbsId;
    const QString fileName = bbsId + QStringLiteral(".msg");
    const QString path = folder + fileName;
    ReplyWriteResult result;
    result.fileList = bbsId + QStringLiteral(".rep; ") + fileName;
    result.files = QStringList{bbsId + QStringLiteral(".rep"), fileName};
    if (!usableAsFileName(bbsId))
        return failure(
            result,
            QStringLiteral("Vastaustiedostoa ei voi nimetä BBS-tunnuksella \"%1\".").arg(bbsId));

    QByteArray earlier;
    int headers = 0;
    if (QFileInfo(path).isFile()) {
        const QString error = loadEarlier(path, bbsId, &earlier, &headers);
        if (!error.isEmpty())
            return failure(result, error);
    }
    const QList<store::MessageRecord> messages = newMessages();

    int total = 0;
    for (const store::MessageRecord& m : messages)
        total += int(store::splitList(m.to).size());
    progress_.setMaximum(total);
    progress_.setCounter(QStringLiteral("0/%1").arg(total));

    QSaveFile file(path);
    const QString writeError =
        QStringLiteral("Vastaustiedoston %1 kirjoitus epäonnistui. Levy voi olla täynnä.")
            .arg(shownPath(path));
    // Unbuffered, so that a short write (disk full) shows in write()'s result; a buffered
    // QSaveFile can lose that error on its way to commit().
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(result,
                       QStringLiteral("Vastaustiedostoa %1 ei voi luoda.").arg(shownPath(path)));
    const QByteArray start = earlier.isEmpty() ? QwkReplyMessage::titleBlock(bbsId) : earlier;
    qint64 size = file.write(start);
    if (size != start.size())
        return failure(result, writeError);

    QByteArray headersDat;
    for (const store::MessageRecord& m : messages) {
        const QwkReplyMessage message(m, session.pcboard, headers, qwke_, utf8_, session.charset);
        for (const QString& addressee : store::splitList(m.to)) {
            const QByteArray copy = message.copy(addressee);
            headersDat += message.headersSection(addressee, size);
            if (copy.size() / kBlock > QwkReplyMessage::kMaxBlocks)
                return failure(
                    result,
                    QStringLiteral("Viesti \"%1\" on liian pitkä QWK-vastaukseen.").arg(m.subj));
            if (file.write(copy) != copy.size())
                return failure(result, writeError);
            size += copy.size();
            ++headers;
            ++result.written;
            progress_.setValue(result.written);
            progress_.setCounter(QStringLiteral("%1/%2").arg(result.written).arg(total));
        }
    }
    if (!file.flush() || file.size() != size || !file.commit())
        return failure(result, writeError);
    const QString headersPath = folder + kHeadersName;
    if (!headersDat.isEmpty()) {
        QFile headersFile(headersPath);
        if (!headersFile.open(QIODevice::WriteOnly | QIODevice::Append) ||
            headersFile.write(headersDat) != headersDat.size() || !headersFile.flush())
            return failure(result, QStringLiteral("Vastaustiedoston %1 kirjoitus epäonnistui. "
                                                  "Levy voi olla täynnä.")
                                       .arg(shownPath(headersPath)));
    }
    if (QFileInfo(headersPath).isFile()) {
        result.fileList += QStringLiteral("; ") + kHeadersName;
        result.files.append(kHeadersName);
    }
    return result;
}

} // namespace rilo::reply
