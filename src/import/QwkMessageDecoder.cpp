#include "QwkMessageDecoder.h"

#include "Cp437Names.h"
#include "Cp437Text.h"
#include "KludgeLines.h"
#include "QwkExtendedLines.h"
#include "QwkFields.h"
#include "QwkHeadersFile.h"
#include "QwkeLines.h"
#include "store/Cp437.h"
#include "store/QwkCharset.h"
#include "store/SessionCodes.h"
#include "store/TextHelpers.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace rilo::importer {
namespace {

using store::kEverybody;
using store::kNothing;

// Header offsets and lengths.
constexpr qsizetype kNumberAt = 1, kNumberLength = 7;
constexpr qsizetype kDateAt = 8, kDateLength = 8;
constexpr qsizetype kTimeAt = 16, kTimeLength = 5;
constexpr qsizetype kToAt = 21, kFromAt = 46, kSubjectAt = 71, kNameLength = 25;
constexpr qsizetype kReferenceAt = 108, kReferenceLength = 8;
constexpr qsizetype kBlocksAt = 116, kBlocksLength = 6;
constexpr qsizetype kConferenceAt = 123;

// QWK writes byte 227 where a line ends; in code page 437 that byte is the letter pi.
constexpr QChar kQwkLineEnd(0x03C0);
constexpr char kQwkLineEndByte = '\xE3';

bool isPadding(char c) {
    return c == ' ' || c == '\0';
}

// A header text field without the spaces around it; some writers pad with zero bytes or leave
// other control bytes, which are dropped the same way.
QByteArrayView headerBytes(QByteArrayView header, qsizetype offset) {
    QByteArrayView field = header.sliced(offset, kNameLength);
    while (!field.isEmpty() && static_cast<unsigned char>(field.front()) <= ' ')
        field = field.sliced(1);
    while (!field.isEmpty() && static_cast<unsigned char>(field.back()) <= ' ')
        field.chop(1);
    return field;
}

QString headerText(QByteArrayView header, qsizetype offset, int charset) {
    return store::qwkcharset::decode(headerBytes(header, offset), charset);
}

// The fields every message takes from its header alone.
template <typename Record> void setHeaderNumbers(QByteArrayView header, Record& m) {
    m.folder = store::folder::Incoming;
    m.read = false;
    m.data = store::msgdata::NoChange;
    m.status = qwkStatus(header[0]);
    m.nbr = QwkMessageDecoder::number(header);
    m.chainPrev = QwkMessageDecoder::reference(header);
    m.area = QwkMessageDecoder::conference(header);
}

bool isContinuation(QByteArrayView bytes, qsizetype at) {
    return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
}

// UTF-8 text keeps QWK's line-end byte 227, which also leads three-byte UTF-8 characters: it is
// a character only when two continuation bytes follow it, as a line end can never be.
QString utf8Body(QByteArrayView text) {
    QByteArray bytes;
    bytes.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == kQwkLineEndByte &&
            !(isContinuation(text, i + 1) && isContinuation(text, i + 2)))
            bytes.append("\r\n");
        else
            bytes.append(text[i]);
    }
    return QString::fromUtf8(bytes);
}

// The last text block is padded with spaces by some systems and with zero bytes by others.
QString bodyText(QByteArrayView text, int charset) {
    while (!text.isEmpty() && isPadding(text.back()))
        text.chop(1);
    if (charset == store::charset::Utf8)
        return utf8Body(text);
    if (charset == store::charset::Latin1) {
        QByteArray bytes = text.toByteArray();
        bytes.replace(kQwkLineEndByte, "\r\n");
        return store::qwkcharset::decode(bytes, charset);
    }
    QString body = store::cp437::decode(text);
    body.replace(kQwkLineEnd, QStringLiteral("\r\n"));
    return body;
}

// The longest of the long values given for a field; nullopt when none was.
std::optional<QString> longest(std::initializer_list<const std::optional<QString>*> values) {
    std::optional<QString> best;
    for (const std::optional<QString>* value : values) {
        if (*value && (!best || (*value)->size() > best->size()))
            best = **value;
    }
    return best;
}

// The fixed texts stand as they are; every other name is normalised.
QString storedName(const QString& name) {
    if (name == kEverybody || name == kNothing)
        return name;
    return store::normalizeName(name);
}

QString recipientFromHeader(const QString& to) {
    if (to.isEmpty() || to.compare(u"ALL", Qt::CaseInsensitive) == 0 ||
        to.compare(u"KAIKILLE", Qt::CaseInsensitive) == 0 ||
        to.compare(u"KAIKKI", Qt::CaseInsensitive) == 0)
        return kEverybody;
    return to;
}

// Machine lines may stand before or after the QWKE header lines: both are taken from the start.
KludgeLines takeLeadingLines(auto& body, QwkeLines& qwke, const QwkeLines* shortFields) {
    KludgeLines kludges = KludgeLines::take(body);
    if (kludges.found) {
        const QwkeLines more = QwkeLines::take(body, shortFields);
        for (auto field : {&QwkeLines::to, &QwkeLines::from, &QwkeLines::subject}) {
            if (!(qwke.*field))
                qwke.*field = more.*field;
        }
    }
    return kludges;
}

store::MessageInfo messageInfo(const QwkHeaderSection& section, const KludgeLines& kludges) {
    store::MessageInfo info = kludges.info;
    if (!section.msgId.isEmpty())
        info.msgId = section.msgId;
    if (!section.inReplyTo.isEmpty())
        info.replyId = section.inReplyTo;
    if (!section.zone.isEmpty())
        info.zone = section.zone;
    return info;
}

} // namespace

QwkMessageDecoder::QwkMessageDecoder(bool keepRe, bool qwkePacket, int charset)
    : keepRe_(keepRe)
    , qwkePacket_(qwkePacket)
    , charset_(store::qwkcharset::normalized(charset)) {}

int QwkMessageDecoder::textCharset(const QwkHeaderSection& section) const {
    return section.utf8 ? store::charset::Utf8 : charset_;
}

const QwkeLines* QwkMessageDecoder::headerFieldsFor(QByteArrayView header,
                                                    QwkeLines& fields) const {
    if (qwkePacket_)
        return nullptr;
    fields.to = headerText(header, kToAt, charset_);
    fields.from = headerText(header, kFromAt, charset_);
    fields.subject = headerText(header, kSubjectAt, charset_);
    return &fields;
}

int QwkMessageDecoder::blockCount(QByteArrayView header) {
    return qwkNumber(header.sliced(kBlocksAt, kBlocksLength));
}

int QwkMessageDecoder::number(QByteArrayView header) {
    return qwkNumber(header.sliced(kNumberAt, kNumberLength));
}

int QwkMessageDecoder::conference(QByteArrayView header) {
    return static_cast<unsigned char>(header[kConferenceAt]) +
           256 * static_cast<unsigned char>(header[kConferenceAt + 1]);
}

int QwkMessageDecoder::reference(QByteArrayView header) {
    return qwkNumber(header.sliced(kReferenceAt, kReferenceLength));
}

store::MessageRecord QwkMessageDecoder::decode(QByteArrayView header, QByteArrayView text,
                                               const QwkHeaderSection* full,
                                               store::MessageInfo* info) const {
    const QwkHeaderSection none;
    const QwkHeaderSection& section = full ? *full : none;
    QString body = bodyText(text, textCharset(section));
    const QwkExtendedLines extended = QwkExtendedLines::take(body);
    QwkeLines fields;
    const QwkeLines* shortFields = full ? nullptr : headerFieldsFor(header, fields);
    QwkeLines qwke = QwkeLines::take(body, shortFields);
    const KludgeLines kludges = takeLeadingLines(body, qwke, shortFields);
    if (info)
        *info = messageInfo(section, kludges);
    store::MessageRecord m = headerFields(header, section, extended, qwke);
    m.body = body.isEmpty() ? QStringLiteral(" ") : body;
    return m;
}

store::EncodedMessage QwkMessageDecoder::decodeUtf8(QByteArrayView header, QByteArrayView text,
                                                    const QwkHeaderSection* full,
                                                    store::MessageInfo* info) const {
    store::MessageInfo own;
    store::MessageInfo& found = info ? *info : own;
    // Other character sets than code page 437 take the general way.
    if ((full && full->utf8) || charset_ != store::charset::Ibm) {
        const store::MessageRecord record = decode(header, text, full, &found);
        return store::EncodedMessage::encode(record, record.body.toUtf8());
    }
    const QwkHeaderSection none;
    const QwkHeaderSection& section = full ? *full : none;
    while (!text.isEmpty() && isPadding(text.back()))
        text.chop(1);
    // Extended lines all hold an "@" past the first character, machine lines open with one;
    // QWKE lines open the text.
    const bool plain =
        (text.isEmpty() || text.front() != '@') &&
        (text.size() < 2 || !std::memchr(text.data() + 1, '@', size_t(text.size() - 1))) &&
        !text.startsWith("To:") && !text.startsWith("From:") && !text.startsWith("Subject:");
    if (plain) {
        store::EncodedMessage m = encodedFields(header, section, {}, {});
        found = messageInfo(section, {});
        m.body =
            text.isEmpty() ? QByteArray(" ") : store::cp437::decodeToUtf8(text, kQwkLineEndByte);
        return m;
    }
    Cp437Text body(text, kQwkLineEndByte);
    const QwkExtendedLines extended = QwkExtendedLines::take(body);
    QwkeLines fields;
    const QwkeLines* shortFields = full ? nullptr : headerFieldsFor(header, fields);
    QwkeLines qwke = QwkeLines::take(body, shortFields);
    const KludgeLines kludges = takeLeadingLines(body, qwke, shortFields);
    store::EncodedMessage m = encodedFields(header, section, extended, qwke);
    found = messageInfo(section, kludges);
    m.body = body.isEmpty() ? QByteArray(" ") : body.toUtf8();
    return m;
}

store::EncodedMessage QwkMessageDecoder::encodedFields(QByteArrayView header,
                                                       const QwkHeaderSection& section,
                                                       const QwkExtendedLines& extended,
                                                       const QwkeLines& qwke) const {
    store::EncodedMessage m;
    setHeaderNumbers(header, m);
    // HEADERS.DAT gives the time to the second.
    if (section.written.isValid())
        m.date = store::toDatabaseDate(section.written).toUtf8();
    else
        m.date =
            qwkStoredDate(header.sliced(kDateAt, kDateLength), header.sliced(kTimeAt, kTimeLength));
    // Most messages carry only the header's own fields: those go from code page 437 bytes to
    // UTF-8 directly. A long value, or a letter whose case Unicode alone knows, takes the
    // general way through the decoded text.
    const LongFields longValues = longFields(section, extended, qwke);
    const bool cp437 = !section.utf8;
    std::optional<QByteArray> from;
    if (cp437 && !longValues.from) {
        const QByteArrayView field = headerBytes(header, kFromAt);
        from = field.isEmpty() ? kNothing.toUtf8() : cp437names::storedName(field);
    }
    m.from = from ? *from : fromName(header, section, longValues).toUtf8();
    std::optional<QByteArray> to;
    if (cp437 && !longValues.to)
        to = cp437names::storedRecipient(headerBytes(header, kToAt));
    m.to = to ? *to : recipientName(header, section, longValues).toUtf8();
    if (cp437 && !longValues.subject) {
        m.subj = cp437names::subject(headerBytes(header, kSubjectAt), keepRe_);
        if (extended.returnReceipt)
            m.subj.prepend("Lk: ");
    } else {
        m.subj = subjectText(header, section, extended, longValues).toUtf8();
    }
    return m;
}

QwkMessageDecoder::LongFields QwkMessageDecoder::longFields(const QwkHeaderSection& section,
                                                            const QwkExtendedLines& extended,
                                                            const QwkeLines& qwke) {
    return {longest({&section.from, &qwke.from, &extended.from}),
            longest({&section.to, &qwke.to, &extended.to}),
            longest({&section.subject, &qwke.subject, &extended.subject})};
}

QString QwkMessageDecoder::fromName(QByteArrayView header, const QwkHeaderSection& section,
                                    const LongFields& longValues) const {
    QString from = longValues.from.value_or(headerText(header, kFromAt, textCharset(section)));
    if (!longValues.from && from.isEmpty())
        from = kNothing;
    return storedName(from);
}

QString QwkMessageDecoder::recipientName(QByteArrayView header, const QwkHeaderSection& section,
                                         const LongFields& longValues) const {
    return storedName(longValues.to.value_or(
        recipientFromHeader(headerText(header, kToAt, textCharset(section)))));
}

QString QwkMessageDecoder::subjectText(QByteArrayView header, const QwkHeaderSection& section,
                                       const QwkExtendedLines& extended,
                                       const LongFields& longValues) const {
    QString subject =
        longValues.subject.value_or(headerText(header, kSubjectAt, textCharset(section)));
    if (!longValues.subject && subject.isEmpty())
        subject = kNothing;
    if (!keepRe_ && subject.left(3).compare(u"re:", Qt::CaseInsensitive) == 0)
        subject = subject.mid(3).trimmed();
    if (extended.returnReceipt)
        subject.prepend(QStringLiteral("Lk: "));
    return subject;
}

store::MessageRecord QwkMessageDecoder::headerFields(QByteArrayView header,
                                                     const QwkHeaderSection& section,
                                                     const QwkExtendedLines& extended,
                                                     const QwkeLines& qwke) const {
    store::MessageRecord m;
    setHeaderNumbers(header, m);
    m.date = section.written.isValid() ? section.written
                                       : qwkDateTime(header.sliced(kDateAt, kDateLength),
                                                     header.sliced(kTimeAt, kTimeLength));
    const LongFields longValues = longFields(section, extended, qwke);
    m.from = fromName(header, section, longValues);
    m.to = recipientName(header, section, longValues);
    m.subj = subjectText(header, section, extended, longValues);
    return m;
}

} // namespace rilo::importer
