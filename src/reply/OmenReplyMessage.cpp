#include "OmenReplyMessage.h"

#include "store/PacketCharset.h"
#include "store/TextHelpers.h"

#include <algorithm>

namespace rilo::reply {
namespace {

using store::msgstatus::DeletePending;
using store::msgstatus::MovePending;
using store::msgstatus::MovePrivateChanged;
using store::msgstatus::PrivateChanged;

// Header record layout. A text field is a length byte followed by its width of text bytes.
constexpr int kKindAt = 0;
constexpr int kAreaAt = 1;
constexpr int kMoveAreaAt = 2;
constexpr int kNumberAt = 3;
constexpr int kAddresseeAt = 5;
constexpr int kAddresseeWidth = 35;
constexpr int kSubjectAt = 41;
constexpr int kSubjectWidth = 72;
constexpr int kSenderAt = 121;
constexpr int kSenderWidth = 20;
constexpr int kAreaHighAt = 142;
constexpr int kMoveAreaHighAt = 143;
constexpr int kNumberHighAt = 144;

constexpr int kPublicKind = 1;
constexpr int kPrivateKind = 17;
constexpr int kDeleteKind = 2;
constexpr int kPrivateMarkKind = 4;
constexpr int kMoveKind = 8;
constexpr int kMovePrivateKind = 24;

// The name field of the "@TO" extended line.
constexpr qsizetype kExtendedValueWidth = 60;

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

void putByte(QByteArray& record, int offset, quint32 value) {
    record[offset] = static_cast<char>(value & 0xFFu);
}

void putWord(QByteArray& record, int offset, quint32 value) {
    putByte(record, offset, value);
    putByte(record, offset + 1, value >> 8);
}

void putText(QByteArray& record, int offset, int width, const QByteArray& text) {
    const qsizetype length = std::min<qsizetype>(text.size(), width);
    putByte(record, offset, static_cast<quint32>(length));
    std::copy_n(text.constData(), length, record.data() + offset + 1);
}

// An extended header line: byte 255, the nine-character tag, the value in a 60-character field
// (cut when longer), "N" and CR LF.
QByteArray extendedLine(const QByteArray& tag, const QByteArray& value) {
    QByteArray line = '\xFF' + tag + value.left(kExtendedValueWidth);
    line.append(kExtendedValueWidth - std::min(value.size(), kExtendedValueWidth), ' ');
    return line + 'N' + kLineEnd;
}

// The stored text should already end its lines with CR LF; a stray LF or CR gets one too.
QString withCrLf(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

// One record per message. A delete says all: the message goes whatever else was decided. A move
// carries the private mark's change with it; a change made twice (by the user and by the move)
// cancels out.
int commandKind(int status) {
    if (status & DeletePending)
        return kDeleteKind;
    const bool moved = status & (MovePending | MovePrivateChanged);
    const bool markChanged = bool(status & PrivateChanged) != bool(status & MovePrivateChanged);
    if (moved)
        return markChanged ? kMovePrivateKind : kMoveKind;
    return markChanged ? kPrivateMarkKind : 0;
}

} // namespace

OmenReplyMessage::OmenReplyMessage(const store::MessageRecord& message, bool pcboard, int charset)
    : message_(message)
    , pcboard_(pcboard)
    , charset_(charset)
    , isNew_(message.data < 0)
    , subject_(store::packetcharset::encode(message.subj, charset))
    , sender_(store::packetcharset::encode(message.from, charset)) {
    if (message.status & store::msgstatus::ReturnReceipt)
        body_ = extendedLine(QByteArrayLiteral("@REQRR  :"),
                             QByteArrayLiteral("Caller has requested a Return Receipt"));
    body_ += store::packetcharset::encode(withCrLf(message.body), charset) + kLineEnd;
}

QByteArray OmenReplyMessage::record(const QString& addressee) const {
    // Mail systems know a message to everybody by "All", not by the name shown here.
    const bool everybody = addressee.compare(store::kEverybody, Qt::CaseInsensitive) == 0;
    const QByteArray name =
        everybody ? QByteArrayLiteral("All") : store::packetcharset::encode(addressee, charset_);
    return isNew_ ? newMessageRecord(name) : commandRecord(name);
}

QByteArray OmenReplyMessage::bodyFile(const QString& addressee) const {
    const QByteArray name = store::packetcharset::encode(addressee, charset_);
    if (pcboard_ && name.size() > kAddresseeWidth)
        return extendedLine(QByteArrayLiteral("@TO     :"), name) + body_;
    return body_;
}

QByteArray OmenReplyMessage::newMessageRecord(const QByteArray& addressee) const {
    QByteArray record(kRecordSize, '\0');
    const bool isPrivate = message_.status & store::msgstatus::Private;
    putByte(record, kKindAt, isPrivate ? kPrivateKind : kPublicKind);
    // Older readers take the area's high byte next to its low byte, newer ones at the end.
    const auto area = static_cast<quint32>(message_.area);
    putWord(record, kAreaAt, area);
    putByte(record, kAreaHighAt, area >> 8);
    const auto answered = static_cast<quint32>(message_.chainPrev);
    putWord(record, kNumberAt, answered);
    putWord(record, kNumberHighAt, answered >> 16);
    putText(record, kAddresseeAt, kAddresseeWidth, addressee);
    putText(record, kSubjectAt, kSubjectWidth, subject_);
    putText(record, kSenderAt, kSenderWidth, sender_);
    return record;
}

QByteArray OmenReplyMessage::commandRecord(const QByteArray& addressee) const {
    const int kind = commandKind(message_.status);
    if (kind == 0)
        return {};
    // Subject, sender and the reserved bytes stay zero: the mail system reads none of them.
    QByteArray record(kRecordSize, '\0');
    const auto area = static_cast<quint32>(message_.area);
    const auto number = static_cast<quint32>(message_.nbr);
    putByte(record, kKindAt, static_cast<quint32>(kind));
    if (kind == kMoveKind || kind == kMovePrivateKind) {
        // A move names both areas: the one the message is in at the mail system (Data holds it)
        // and the target, their high bytes at the end of the record.
        const auto origin = static_cast<quint32>(message_.data);
        putByte(record, kAreaAt, origin);
        putByte(record, kMoveAreaAt, area);
        putByte(record, kAreaHighAt, origin >> 8);
        putByte(record, kMoveAreaHighAt, area >> 8);
    } else {
        // Area holds where the message is on the mail system: a deleted message went back to
        // the area it came from. The high byte goes to both places, as for a new message.
        putWord(record, kAreaAt, area);
        putByte(record, kAreaHighAt, area >> 8);
    }
    putWord(record, kNumberAt, number);
    putWord(record, kNumberHighAt, number >> 16);
    putText(record, kAddresseeAt, kAddresseeWidth, addressee);
    return record;
}

} // namespace rilo::reply
