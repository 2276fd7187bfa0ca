#include "QwkReplyMessage.h"

#include "store/Cp437.h"
#include "store/TextHelpers.h"

namespace rilo::reply {
namespace {

// Header offsets and widths.
constexpr int kStatusAt = 0;
constexpr int kAreaAt = 1;
constexpr int kAreaWidth = 7;
constexpr int kDateAt = 8;
constexpr int kTimeAt = 16;
constexpr int kToAt = 21;
constexpr int kFromAt = 46;
constexpr int kSubjectAt = 71;
constexpr int kNameWidth = 25;
constexpr int kChainAt = 108;
constexpr int kChainWidth = 8;
constexpr int kBlocksAt = 116;
constexpr int kBlocksWidth = 6;
constexpr int kActiveAt = 122;
constexpr int kAreaBinaryAt = 123;
constexpr int kLogicalAt = 125;

constexpr int kExtendedValueWidth = 60;
constexpr char kQwkLineEnd = '\xe3';
const QString kReceiptRequested = QStringLiteral("Caller has requested a Return Receipt");

// Writes text into the field, cut to width and padded with blanks.
void put(QByteArray& block, int offset, int width, const QByteArray& text) {
    block.replace(offset, width, text.left(width).leftJustified(width, ' '));
}

void putWord(QByteArray& block, int offset, int value) {
    block[offset] = char(value & 0xFF);
    block[offset + 1] = char((value >> 8) & 0xFF);
}

QByteArray twoDigits(int value) {
    return QByteArray::number(value).rightJustified(2, '0');
}

// Header text: cut to the field first, so that a character code page 437 lacks costs one byte.
QByteArray ibmField(const QString& text) {
    return store::cp437::encode(QStringView(text).left(kNameWidth));
}

// A header field in UTF-8: at most the field's bytes, cut where a character begins.
QByteArray utf8Field(const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= kNameWidth)
        return bytes;
    qsizetype cut = kNameWidth;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return bytes.left(cut);
}

QString addresseeName(const QString& addressee) {
    return addressee.compare(store::kEverybody, Qt::CaseInsensitive) == 0 ? QStringLiteral("ALL")
                                                                          : addressee;
}

// A PCBoard extended header line with its line end. The value field is 60 characters wide; a
// longer value is cut so that the line keeps its fixed length.
QByteArray extendedLine(const char* tag, const QString& value) {
    QByteArray line("\xff");
    line += tag;
    line += store::cp437::encode(QStringView(value).left(kExtendedValueWidth))
                .leftJustified(kExtendedValueWidth, ' ');
    line += "N\r\n";
    return line;
}

// A QWKE header line: the whole value, never cut, in the message's own character set.
QByteArray qwkeLine(const char* tag, const QString& value, bool utf8 = false) {
    return QByteArray(tag) + ' ' + (utf8 ? value.toUtf8() : store::cp437::encode(value)) + "\r\n";
}

// True when the text's first line would be read as a QWKE header line. Systems differ in letter
// case, so any case counts.
bool startsLikeQwkeLine(const QString& text) {
    for (const QLatin1StringView tag :
         {QLatin1StringView("To:"), QLatin1StringView("From:"), QLatin1StringView("Subject:")}) {
        if (text.startsWith(tag, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool QwkReplyMessage::fitsCodePage(const QString& text) {
    return store::cp437::decode(store::cp437::encode(text)) == text;
}

QwkReplyMessage::QwkReplyMessage(const store::MessageRecord& message, bool pcboard,
                                 int headersBefore, bool qwke, bool utf8)
    : header_(kBlockSize, ' ')
    , from_(message.from)
    , subject_(message.subj)
    , pcboard_(pcboard)
    , qwke_(qwke) {
    if (utf8) {
        bool fits =
            fitsCodePage(message.body) && fitsCodePage(message.from) && fitsCodePage(message.subj);
        for (const QString& addressee : store::splitList(message.to))
            fits = fits && fitsCodePage(addressee);
        utf8_ = !fits;
    }
    body_ = utf8_ ? message.body.toUtf8() : store::cp437::encode(message.body);
    header_[kStatusAt] = (message.status & store::msgstatus::Private) ? '+' : ' ';
    put(header_, kAreaAt, kAreaWidth, QByteArray::number(message.area));
    // A message without a valid date leaves both fields blank.
    if (message.date.isValid()) {
        const QDate date = message.date.date();
        const QTime time = message.date.time();
        put(header_, kDateAt, 8,
            twoDigits(date.month()) + '-' + twoDigits(date.day()) + '-' +
                twoDigits(date.year() % 100));
        put(header_, kTimeAt, 5, twoDigits(time.hour()) + ':' + twoDigits(time.minute()));
    }
    put(header_, kFromAt, kNameWidth,
        utf8_ ? utf8Field(message.from.toUpper()) : ibmField(message.from.toUpper()));
    put(header_, kSubjectAt, kNameWidth, utf8_ ? utf8Field(message.subj) : ibmField(message.subj));
    put(header_, kChainAt, kChainWidth, QByteArray::number(message.chainPrev));
    header_[kActiveAt] = char(0xE1);
    putWord(header_, kAreaBinaryAt, message.area);
    putWord(header_, kLogicalAt, headersBefore);

    if (qwke) {
        // A QWKE system reads header lines from the top of the text up to the first other line.
        // When the user's own text starts like one, every field goes out as a header line and an
        // empty line ends them, so that the user's line stays text. A UTF-8 message carries its
        // long fields in HEADERS.DAT and needs the lines only for that.
        shieldText_ = startsLikeQwkeLine(message.body);
        if (shieldText_ || (!utf8_ && message.from.size() > kNameWidth))
            qwkeLines_ += qwkeLine("From:", message.from, utf8_);
        if (shieldText_ || (!utf8_ && message.subj.size() > kNameWidth))
            qwkeLines_ += qwkeLine("Subject:", message.subj, utf8_);
    }
    if (pcboard) {
        if (message.status & store::msgstatus::ReturnReceipt)
            leadingLines_ += extendedLine("@REQRR  :", kReceiptRequested);
        if (message.subj.size() > kNameWidth && !utf8_)
            leadingLines_ += extendedLine("@SUBJECT:", message.subj);
    }
}

QByteArray QwkReplyMessage::copy(const QString& addressee) const {
    QByteArray header = header_;
    const bool everybody = addressee.compare(store::kEverybody, Qt::CaseInsensitive) == 0;
    put(header, kToAt, kNameWidth,
        everybody ? QByteArray("ALL")
                  : (utf8_ ? utf8Field(addressee.toUpper()) : ibmField(addressee.toUpper())));

    QByteArray text;
    if (shieldText_)
        text += qwkeLine("To:", everybody ? QStringLiteral("ALL") : addressee, utf8_);
    else if (qwke_ && !utf8_ && addressee.size() > kNameWidth)
        text += qwkeLine("To:", addressee);
    text += qwkeLines_;
    text += leadingLines_;
    if (pcboard_ && !utf8_ && addressee.size() > kNameWidth)
        text += extendedLine("@TO     :", addressee);
    if (shieldText_)
        text += "\r\n";
    text += body_;
    text.replace("\r\n", QByteArray(1, kQwkLineEnd));

    // Blanks fill the last block: readers and mail systems strip them, but keep zero bytes.
    const qsizetype textBlocks = (text.size() + kBlockSize - 1) / kBlockSize;
    put(header, kBlocksAt, kBlocksWidth, QByteArray::number(1 + textBlocks));
    text.append(QByteArray(textBlocks * kBlockSize - text.size(), ' '));
    return header + text;
}

QByteArray QwkReplyMessage::headersSection(const QString& addressee, qint64 offset) const {
    if (!utf8_)
        return {};
    // Line breaks inside a value would end its line early.
    auto value = [](const QString& text) {
        QString line = text;
        line.replace(u'\r', u' ').replace(u'\n', u' ');
        return line.toUtf8();
    };
    QByteArray section = '[' + QByteArray::number(offset, 16) + "]\r\n";
    section += "Utf8: true\r\n";
    section += "To: " + value(addresseeName(addressee)) + "\r\n";
    section += "From: " + value(from_) + "\r\n";
    section += "Subject: " + value(subject_) + "\r\n";
    section += "\r\n";
    return section;
}

QByteArray QwkReplyMessage::titleBlock(const QString& bbsId) {
    return bbsId.toLatin1().left(kBlockSize).leftJustified(kBlockSize, ' ');
}

} // namespace rilo::reply
