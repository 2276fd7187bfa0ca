#include "QwkPacketBuilder.h"

#include "MessageComposer.h"
#include "store/Cp437.h"

#include <cstring>
#include <utility>

using namespace Qt::StringLiterals;

namespace rilo::bench {
namespace {

constexpr qsizetype kBlock = 128;

QByteArray encoded(const QString& text) {
    return store::cp437::encode(text);
}

// Writes text into a header field, cut to the field and padded with spaces.
void putField(char* field, qsizetype length, QByteArrayView text) {
    const qsizetype used = std::min(length, text.size());
    std::memcpy(field, text.data(), static_cast<std::size_t>(used));
    std::memset(field + used, ' ', static_cast<std::size_t>(length - used));
}

void putNumber(char* field, qsizetype length, qint64 value) {
    putField(field, length, QByteArray::number(value));
}

void appendLine(QByteArray& out, const QString& line) {
    out += encoded(line);
    out += "\r\n";
}

// Microsoft binary format single precision, as index files store block numbers.
QByteArray msbin(int value) {
    QByteArray bytes(4, '\0');
    if (value <= 0)
        return bytes;
    int bits = 0;
    while ((value >> bits) != 0)
        ++bits;
    const quint32 mantissa = static_cast<quint32>(value) << (24 - bits);
    bytes[0] = static_cast<char>(mantissa & 0xFF);
    bytes[1] = static_cast<char>((mantissa >> 8) & 0xFF);
    bytes[2] = static_cast<char>((mantissa >> 16) & 0x7F);
    bytes[3] = static_cast<char>(128 + bits);
    return bytes;
}

} // namespace

QwkPacketBuilder::QwkPacketBuilder(const PacketPlan& plan, QString bbsId, bool qwke)
    : plan_(plan)
    , bbsId_(std::move(bbsId))
    , qwke_(qwke) {}

QList<PacketEntry> QwkPacketBuilder::build() const {
    QList<QList<int>> areaBlocks(plan_.areas().size());
    QList<PacketEntry> entries;
    entries.append({u"CONTROL.DAT"_s, controlFile()});
    QByteArray headers;
    entries.append({u"MESSAGES.DAT"_s, messagesFile(&areaBlocks, qwke_ ? &headers : nullptr)});
    for (qsizetype i = 0; i < areaBlocks.size(); ++i) {
        if (areaBlocks[i].isEmpty())
            continue;
        const int nbr = plan_.areas()[i].nbr;
        entries.append({u"%1.NDX"_s.arg(nbr, 3, 10, QChar(u'0')), indexFile(nbr, areaBlocks[i])});
    }
    if (qwke_)
        entries.append({u"HEADERS.DAT"_s, headers});
    return entries;
}

QByteArray QwkPacketBuilder::controlFile() const {
    const SystemIdentity& system = plan_.system();
    QByteArray out;
    appendLine(out, system.bbsName);
    appendLine(out, system.city);
    appendLine(out, system.phone);
    appendLine(out, system.sysop + u", Sysop"_s);
    appendLine(out, u"PCBOARD,"_s + bbsId_);
    appendLine(out, system.created.toString(u"MM-dd-yyyy,hh:mm:ss"_s));
    appendLine(out, system.user.toUpper());
    appendLine(out, QString());
    appendLine(out, u"0"_s);
    appendLine(out, QString::number(plan_.messages().size()));
    appendLine(out, QString::number(plan_.areas().size() - 1));
    for (const PlannedArea& area : plan_.areas()) {
        appendLine(out, QString::number(area.nbr));
        appendLine(out, area.shortName);
    }
    return out;
}

QByteArray QwkPacketBuilder::messagesFile(QList<QList<int>>* areaBlocks,
                                          QByteArray* headers) const {
    const MessageComposer composer(plan_, QByteArray(1, '\xE3'), qwke_);
    QByteArray out;
    out.reserve(kBlock * (1 + 13 * plan_.messages().size()));
    QByteArray title(kBlock, ' ');
    putField(title.data(), kBlock, "Synteettinen testipaketti (rilo-packetgen)");
    out += title;

    QByteArray text;
    for (int i = 0; i < plan_.messages().size(); ++i) {
        text.clear();
        composer.appendText(i, text);
        (*areaBlocks)[plan_.messages()[i].area].append(static_cast<int>(out.size() / kBlock) + 1);
        if (headers)
            appendHeaderSection(i, out.size(), *headers);
        appendHeader(i, text.size(), i + 1, out);
        out += text;
        const qsizetype rest = text.size() % kBlock;
        if (rest != 0)
            out += QByteArray(kBlock - rest, ' ');
    }
    return out;
}

void QwkPacketBuilder::appendHeader(int index, qsizetype textLength, int logicalNumber,
                                    QByteArray& out) const {
    const PlannedMessage& m = plan_.messages()[index];
    const QDateTime date = plan_.dateOf(m);
    QByteArray header(kBlock, ' ');
    char* h = header.data();
    h[0] = m.status;
    putNumber(h + 1, 7, m.nbr);
    putField(h + 8, 8, date.toString(u"MM-dd-yy"_s).toLatin1());
    putField(h + 16, 5, date.toString(u"hh:mm"_s).toLatin1());
    const QString to = m.to == PlannedMessage::Everybody
                           ? (m.nbr % 10 == 0 ? u"KAIKILLE"_s : u"ALL"_s)
                           : MessageComposer::headerValue(plan_.people()[m.to], m.extendedTo);
    putField(h + 21, 25, encoded(to.toUpper()));
    putField(
        h + 46, 25,
        encoded(MessageComposer::headerValue(plan_.people()[m.from], m.extendedFrom).toUpper()));
    putField(h + 71, 25,
             encoded(MessageComposer::headerValue(plan_.subjectOf(m), m.extendedSubject)));
    putNumber(h + 108, 8, m.refNbr);
    putNumber(h + 116, 6, 1 + (textLength + kBlock - 1) / kBlock);
    h[122] = '\xE1';
    const int area = plan_.areas()[m.area].nbr;
    h[123] = static_cast<char>(area & 0xFF);
    h[124] = static_cast<char>((area >> 8) & 0xFF);
    h[125] = static_cast<char>(logicalNumber & 0xFF);
    h[126] = static_cast<char>((logicalNumber >> 8) & 0xFF);
    out += header;
}

// A section as QWKE systems write it: the header's offset in hexadecimal, then the full fields and
// a few of the other keys such systems add.
void QwkPacketBuilder::appendHeaderSection(int index, qsizetype offset, QByteArray& out) const {
    const PlannedMessage& m = plan_.messages()[index];
    out += '[' + QByteArray::number(offset, 16) + "]\r\n";
    const QByteArray areaAndSystem =
        '.' + QByteArray::number(plan_.areas()[m.area].nbr) + '@' + bbsId_.toLatin1() + '>';
    out += "Message-ID: <" + QByteArray::number(m.nbr) + areaAndSystem + "\r\n";
    if (m.refNbr > 0)
        out += "In-Reply-To: <" + QByteArray::number(m.refNbr) + areaAndSystem + "\r\n";
    out +=
        "WhenWritten: " + plan_.dateOf(m).toString(u"yyyyMMddhhmmss"_s).toLatin1() + "+0000  0\r\n";
    const QString to = m.to == PlannedMessage::Everybody ? u"All"_s : plan_.people()[m.to];
    out += "To: " + encoded(to) + "\r\n";
    out += "Sender: " + encoded(plan_.people()[m.from]) + "\r\n";
    out += "From: " + encoded(plan_.people()[m.from]) + "\r\n";
    out += "Subject: " + encoded(plan_.subjectOf(m)) + "\r\n";
    out += "X-FTN-CHRS: CP437 2\r\n";
    out += "\r\n";
}

QByteArray QwkPacketBuilder::indexFile(int areaNbr, const QList<int>& blocks) {
    QByteArray out;
    out.reserve(5 * blocks.size());
    for (const int block : blocks) {
        out += msbin(block);
        out += static_cast<char>(areaNbr & 0xFF);
    }
    return out;
}

} // namespace rilo::bench
