#include "PacketContents.h"

#include "LargeBuffer.h"
#include "PacketSizeLimit.h"
#include "QwkMessageIndex.h"

#include "store/FinnishText.h"

#include <QDir>
#include <QFile>

namespace rilo::importer {

PacketContents::PacketContents() = default;
PacketContents::~PacketContents() = default;
PacketContents::PacketContents(PacketContents&&) noexcept = default;
PacketContents& PacketContents::operator=(PacketContents&&) noexcept = default;

void PacketContents::add(const QString& name, QByteArray bytes) {
    messageIndex_.reset();
    files_.insert_or_assign(name, std::move(bytes));
}

void PacketContents::add(const QString& name, std::unique_ptr<LargeBuffer> bytes) {
    messageIndex_.reset();
    files_.insert_or_assign(name, QByteArray::fromRawData(bytes->data(), bytes->size()));
    buffers_.push_back(std::move(bytes));
}

void PacketContents::setMessageIndex(std::unique_ptr<const QwkMessageIndex> index) {
    messageIndex_ = std::move(index);
}

QString PacketContents::addFolder(const QString& folder, const QString& packetName) {
    const QDir dir(folder);
    // What an archiver unpacked is checked before any of it is read into memory.
    const qint64 limit = packetSizeLimit();
    const QString packet = packetName.isEmpty() ? dir.dirName() : packetName;
    qint64 total = 0;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (file.size() > limit)
            return fileTooLarge(packet, file.fileName(), file.size());
        total += file.size();
        if (total > limit)
            return packetTooLarge(packet, total);
    }
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile file(dir.filePath(name));
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (!file.isOpen() || file.error() != QFileDevice::NoError)
            return QStringLiteral("Viestipaketin tiedostoa %1 ei voi lukea.").arg(name);
        add(name, std::move(bytes));
    }
    return {};
}

const QByteArray* PacketContents::find(QStringView name) const {
    for (const auto& [fileName, bytes] : files_) {
        if (fileName.compare(name, Qt::CaseInsensitive) == 0)
            return &bytes;
    }
    return nullptr;
}

QStringList PacketContents::names(const QString& pattern) const {
    QStringList found;
    for (const auto& entry : files_) {
        if (store::matchesPattern(pattern, entry.first))
            found.append(entry.first);
    }
    return found;
}

} // namespace rilo::importer
