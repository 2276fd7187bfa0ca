#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <memory>
#include <vector>

namespace rilo::importer {

class LargeBuffer;
struct QwkMessageIndex;

// The files of an unpacked packet, held in memory by the names the archive gave them, so the
// readers never see a file that another packet or an earlier import left in a folder. Packets
// from DOS systems name their files in upper case, others in lower case: look-ups ignore case.
class PacketContents {
public:
    PacketContents();
    ~PacketContents();
    PacketContents(PacketContents&&) noexcept;
    PacketContents& operator=(PacketContents&&) noexcept;

    void add(const QString& name, QByteArray bytes);
    // A file whose bytes fill a large buffer, kept without a copy.
    void add(const QString& name, std::unique_ptr<LargeBuffer> bytes);

    // Reads every file of folder (its subfolders are not read), unless together they hold more
    // than a packet may (packetSizeLimit()). Returns an empty text on success, otherwise a
    // Finnish message naming the file (and packetName, or else the folder).
    QString addFolder(const QString& folder, const QString& packetName = {});

    // The file named name, letter case ignored; of several such the first in name order.
    // nullptr when there is none.
    const QByteArray* find(QStringView name) const;
    bool contains(QStringView name) const { return find(name) != nullptr; }

    // Names of the files matching a wildcard pattern ("*.ndx"), letter case ignored, in name
    // order.
    QStringList names(const QString& pattern) const;

    bool isEmpty() const { return files_.empty(); }

    // The index of the QWK MESSAGES.DAT among the files, when one was made ahead (the reader
    // checks that it was made from the bytes it reads); nullptr otherwise.
    void setMessageIndex(std::unique_ptr<const QwkMessageIndex> index);
    const QwkMessageIndex* messageIndex() const { return messageIndex_.get(); }

private:
    std::map<QString, QByteArray> files_;
    std::vector<std::unique_ptr<LargeBuffer>> buffers_;
    std::unique_ptr<const QwkMessageIndex> messageIndex_;
};

} // namespace rilo::importer
