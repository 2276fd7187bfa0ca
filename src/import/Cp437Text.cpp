#include "Cp437Text.h"

#include "store/Cp437.h"

#include <algorithm>
#include <cstring>

namespace rilo::importer {
namespace {

// An ASCII tag as bytes, kept on the stack: tags are searched for in every text that may hold
// header lines, and converting each one anew cost more than the search.
class AsciiTag {
public:
    explicit AsciiTag(QStringView tag) {
        if (tag.size() > qsizetype(sizeof(small_))) {
            large_ = tag.toLatin1();
            bytes_ = large_;
            return;
        }
        for (qsizetype i = 0; i < tag.size(); ++i)
            small_[i] = char(tag[i].unicode());
        bytes_ = QByteArrayView(small_, tag.size());
    }
    QByteArrayView bytes() const { return bytes_; }

private:
    char small_[32];
    QByteArray large_;
    QByteArrayView bytes_;
};

} // namespace

Cp437Text::Cp437Text(QByteArrayView bytes, std::optional<char> lineEnd)
    : bytes_(bytes.toByteArray())
    , lineEnd_(lineEnd ? static_cast<unsigned char>(*lineEnd) : -1) {}

qsizetype Cp437Text::indexOf(QStringView tag, qsizetype from) const {
    const AsciiTag needle(tag);
    if (from < 0) // counted from the end, as QByteArray::indexOf does
        from = std::max<qsizetype>(from + bytes_.size(), 0);
    if (from > bytes_.size())
        return -1;
    if (needle.bytes().isEmpty())
        return from;
    // Tags begin with a byte that is rare in text ("@"): finding it first skips most of the text
    // at memchr's speed.
    const char* const start = bytes_.constData();
    const char* const end = start + bytes_.size();
    const QByteArrayView wanted = needle.bytes();
    for (const char* at = start + from; end - at >= wanted.size();) {
        at = static_cast<const char*>(
            std::memchr(at, wanted.front(), size_t(end - at - wanted.size() + 1)));
        if (!at)
            return -1;
        if (std::memcmp(at, wanted.data(), size_t(wanted.size())) == 0)
            return at - start;
        ++at;
    }
    return -1;
}

bool Cp437Text::startsWith(QStringView tag, qsizetype at) const {
    return QByteArrayView(bytes_).sliced(at).startsWith(AsciiTag(tag).bytes());
}

bool Cp437Text::isLineEnd(qsizetype at) const {
    const char c = bytes_[at];
    return c == '\r' || c == '\n' || static_cast<unsigned char>(c) == lineEnd_;
}

qsizetype Cp437Text::lineEndLength(qsizetype at) const {
    if (static_cast<unsigned char>(bytes_[at]) == lineEnd_)
        return 1;
    return bytes_[at] == '\r' && at + 1 < bytes_.size() && bytes_[at + 1] == '\n' ? 2 : 1;
}

QString Cp437Text::decoded(qsizetype from, qsizetype length) const {
    return store::cp437::decode(QByteArrayView(bytes_).sliced(from, length));
}

void Cp437Text::removeLine(qsizetype leadIn, qsizetype end) {
    if (static_cast<unsigned char>(bytes_[leadIn]) == lineEnd_) {
        bytes_[leadIn] = '\r';
        ++leadIn;
    }
    bytes_.remove(leadIn, end - leadIn);
}

QString Cp437Text::toString() const {
    QString text = store::cp437::decode(bytes_);
    if (lineEnd_ >= 0)
        text.replace(store::cp437::toUnicode(static_cast<unsigned char>(lineEnd_)),
                     QStringLiteral("\r\n"));
    return text;
}

QByteArray Cp437Text::toUtf8() const {
    return store::cp437::decodeToUtf8(bytes_, lineEnd_ >= 0 ? std::optional<char>(char(lineEnd_))
                                                            : std::nullopt);
}

} // namespace rilo::importer
