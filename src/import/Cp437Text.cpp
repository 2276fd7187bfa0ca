#include "Cp437Text.h"

#include "store/Cp437.h"

namespace rilo::importer {

Cp437Text::Cp437Text(QByteArrayView bytes, std::optional<char> lineEnd)
    : bytes_(bytes.toByteArray())
    , lineEnd_(lineEnd ? static_cast<unsigned char>(*lineEnd) : -1) {}

qsizetype Cp437Text::indexOf(QStringView tag, qsizetype from) const {
    return bytes_.indexOf(tag.toLatin1(), from);
}

bool Cp437Text::startsWith(QStringView tag, qsizetype at) const {
    return QByteArrayView(bytes_).sliced(at).startsWith(tag.toLatin1());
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
