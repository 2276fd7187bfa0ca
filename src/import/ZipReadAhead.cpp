#include "ZipReadAhead.h"

#include "QwkMessageIndex.h"
#include "ZipExtractor.h"

#include <QFile>

#include <sys/stat.h>

#include <memory>
#include <new>

namespace rilo::importer {
namespace {

std::optional<ZipReadAhead::FileStamp> stampOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    constexpr qint64 kNano = 1000000000;
    return ZipReadAhead::FileStamp{qint64(status.st_dev), qint64(status.st_ino),
                                   qint64(status.st_size),
                                   qint64(status.st_mtim.tv_sec) * kNano + status.st_mtim.tv_nsec,
                                   qint64(status.st_ctim.tv_sec) * kNano + status.st_ctim.tv_nsec};
}

} // namespace

ZipReadAhead::ZipReadAhead(const QString& packetPath)
    : stamp_(stampOf(packetPath)) {
    if (!stamp_)
        return;
    thread_ = std::thread([this, packetPath] {
        // A file changed while it was read is no good either. The window starts meanwhile, so
        // the reading keeps off the process's memory map.
        read_ = readZip(packetPath, contents_, LargeEntryPages::Unlocked).isEmpty() &&
                stampOf(packetPath) == stamp_;
        if (!read_) {
            contents_ = PacketContents();
            return;
        }
        // A QWK packet's headers are walked here too, while the window is still being built.
        // Without memory for it the reader walks them itself.
        if (const QByteArray* messages = contents_.find(u"MESSAGES.DAT")) {
            try {
                contents_.setMessageIndex(
                    std::make_unique<QwkMessageIndex>(QwkMessageIndex::build(*messages)));
            } catch (const std::bad_alloc&) {
            }
        }
    });
}

ZipReadAhead::~ZipReadAhead() {
    if (thread_.joinable())
        thread_.join();
}

std::optional<PacketContents> ZipReadAhead::take(const QString& packetPath) {
    if (thread_.joinable())
        thread_.join();
    std::optional<PacketContents> taken;
    if (read_ && stampOf(packetPath) == stamp_)
        taken = std::move(contents_);
    read_ = false;
    contents_ = PacketContents();
    return taken;
}

} // namespace rilo::importer
