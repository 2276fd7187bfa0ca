#include "QwkMessageDecoder.h"

#include "Cp437Text.h"
#include "QwkExtendedLines.h"
#include "QwkFields.h"
#include "QwkHeadersFile.h"
#include "QwkeLines.h"
#include "store/Cp437.h"
#include "store/TextHelpers.h"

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
QString headerText(QByteArrayView header, qsizetype offset, bool utf8) {
    QByteArrayView field = header.sliced(offset, kNameLength);
    while (!field.isEmpty() && static_cast<unsigned char>(field.front()) <= ' ')
        field = field.sliced(1);
    while (!field.isEmpty() && static_cast<unsigned char>(field.back()) <= ' ')
        field.chop(1);
    return utf8 ? QString::fromUtf8(field) : store::cp437::decode(field);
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
QString bodyText(QByteArrayView text, bool utf8) {
    while (!text.isEmpty() && isPadding(text.back()))
        text.chop(1);
    if (utf8)
        return utf8Body(text);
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

} // namespace

QwkMessageDecoder::QwkMessageDecoder(bool keepRe)
    : keepRe_(keepRe) {}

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
                                               const QwkHeaderSection* full) const {
    const QwkHeaderSection none;
    const QwkHeaderSection& section = full ? *full : none;
    QString body = bodyText(text, section.utf8);
    const QwkExtendedLines extended = QwkExtendedLines::take(body);
    const QwkeLines qwke = QwkeLines::take(body);
    store::MessageRecord m = headerFields(header, section, extended, qwke);
    m.body = body.isEmpty() ? QStringLiteral(" ") : body;
    return m;
}

DecodedMessage QwkMessageDecoder::decodeUtf8(QByteArrayView header, QByteArrayView text,
                                             const QwkHeaderSection* full) const {
    DecodedMessage decoded;
    if (full && full->utf8) {
        decoded.record = decode(header, text, full);
        decoded.utf8Body = decoded.record.body.toUtf8();
        decoded.record.body.clear();
        return decoded;
    }
    const QwkHeaderSection none;
    const QwkHeaderSection& section = full ? *full : none;
    while (!text.isEmpty() && isPadding(text.back()))
        text.chop(1);
    // Extended lines all hold an "@" past the first character; QWKE lines open the text.
    const bool plain =
        (text.size() < 2 || !std::memchr(text.data() + 1, '@', size_t(text.size() - 1))) &&
        !text.startsWith("To:") && !text.startsWith("From:") && !text.startsWith("Subject:");
    if (plain) {
        decoded.record = headerFields(header, section, {}, {});
        decoded.utf8Body =
            text.isEmpty() ? QByteArray(" ") : store::cp437::decodeToUtf8(text, kQwkLineEndByte);
        return decoded;
    }
    Cp437Text body(text, kQwkLineEndByte);
    const QwkExtendedLines extended = QwkExtendedLines::take(body);
    const QwkeLines qwke = QwkeLines::take(body);
    decoded.record = headerFields(header, section, extended, qwke);
    decoded.utf8Body = body.isEmpty() ? QByteArray(" ") : body.toUtf8();
    return decoded;
}

store::MessageRecord QwkMessageDecoder::headerFields(QByteArrayView header,
                                                     const QwkHeaderSection& section,
                                                     const QwkExtendedLines& extended,
                                                     const QwkeLines& qwke) const {
    store::MessageRecord m;
    m.folder = store::folder::Incoming;
    m.read = false;
    m.data = store::msgdata::NoChange;
    m.status = qwkStatus(header[0]);
    m.nbr = number(header);
    m.date = qwkDateTime(header.sliced(kDateAt, kDateLength), header.sliced(kTimeAt, kTimeLength));
    m.chainPrev = reference(header);
    m.area = conference(header);

    const bool utf8 = section.utf8;
    const std::optional<QString> longFrom = longest({&section.from, &qwke.from, &extended.from});
    QString from = longFrom.value_or(headerText(header, kFromAt, utf8));
    if (!longFrom && from.isEmpty())
        from = kNothing;
    m.from = storedName(from);

    const std::optional<QString> longTo = longest({&section.to, &qwke.to, &extended.to});
    m.to = storedName(longTo.value_or(recipientFromHeader(headerText(header, kToAt, utf8))));

    const std::optional<QString> longSubject =
        longest({&section.subject, &qwke.subject, &extended.subject});
    QString subject = longSubject.value_or(headerText(header, kSubjectAt, utf8));
    if (!longSubject && subject.isEmpty())
        subject = kNothing;
    if (!keepRe_ && subject.left(3).compare(u"re:", Qt::CaseInsensitive) == 0)
        subject = subject.mid(3).trimmed();
    if (extended.returnReceipt)
        subject.prepend(QStringLiteral("Lk: "));
    m.subj = subject;
    return m;
}

} // namespace rilo::importer
