#include "QwkMessageDecoder.h"

#include "QwkExtendedLines.h"
#include "QwkFields.h"
#include "store/Cp437.h"
#include "store/TextHelpers.h"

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

bool isPadding(char c) {
    return c == ' ' || c == '\0';
}

// A header text field without the spaces around it; some writers pad with zero bytes or leave
// other control bytes, which are dropped the same way.
QString headerText(QByteArrayView header, qsizetype offset) {
    QByteArrayView field = header.sliced(offset, kNameLength);
    while (!field.isEmpty() && static_cast<unsigned char>(field.front()) <= ' ')
        field = field.sliced(1);
    while (!field.isEmpty() && static_cast<unsigned char>(field.back()) <= ' ')
        field.chop(1);
    return store::cp437::decode(field);
}

// The last text block is padded with spaces by some systems and with zero bytes by others.
QString bodyText(QByteArrayView text) {
    while (!text.isEmpty() && isPadding(text.back()))
        text.chop(1);
    QString body = store::cp437::decode(text);
    body.replace(kQwkLineEnd, QStringLiteral("\r\n"));
    return body;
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

store::MessageRecord QwkMessageDecoder::decode(QByteArrayView header, QByteArrayView text) const {
    store::MessageRecord m;
    m.folder = store::folder::Incoming;
    m.read = false;
    m.data = store::msgdata::NoChange;
    m.status = qwkStatus(header[0]);
    m.nbr = qwkNumber(header.sliced(kNumberAt, kNumberLength));
    m.date = qwkDateTime(header.sliced(kDateAt, kDateLength), header.sliced(kTimeAt, kTimeLength));
    m.chainPrev = qwkNumber(header.sliced(kReferenceAt, kReferenceLength));
    m.area = static_cast<unsigned char>(header[kConferenceAt]) +
             256 * static_cast<unsigned char>(header[kConferenceAt + 1]);

    QString body = bodyText(text);
    const QwkExtendedLines extended = QwkExtendedLines::take(body);

    QString from = extended.from.value_or(headerText(header, kFromAt));
    if (!extended.from && from.isEmpty())
        from = kNothing;
    m.from = storedName(from);

    m.to = storedName(extended.to.value_or(recipientFromHeader(headerText(header, kToAt))));

    QString subject = extended.subject.value_or(headerText(header, kSubjectAt));
    if (!extended.subject && subject.isEmpty())
        subject = kNothing;
    if (!keepRe_ && subject.left(3).compare(u"re:", Qt::CaseInsensitive) == 0)
        subject = subject.mid(3).trimmed();
    if (extended.returnReceipt)
        subject.prepend(QStringLiteral("Lk: "));
    m.subj = subject;

    m.body = body.isEmpty() ? QStringLiteral(" ") : body;
    return m;
}

} // namespace rilo::importer
