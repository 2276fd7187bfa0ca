#include "QwkReplyMessage.h"

#include "store/Cp437.h"
#include "store/QwkCharset.h"
#include "store/SessionCodes.h"
#include "store/TextHelpers.h"

#include <algorithm>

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

// UTF-8 bytes cut to at most width, where a character begins.
QByteArray utf8Cut(QByteArray bytes, qsizetype width) {
    if (bytes.size() <= width)
        return bytes;
    qsizetype cut = width;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return bytes.left(cut);
}

// A header field: at most the field's bytes. In a single-byte set the text is cut to the field
// first, so that a character the set lacks costs one byte.
QByteArray headerField(const QString& text, int charset) {
    if (charset == store::charset::Utf8)
        return utf8Cut(text.toUtf8(), kNameWidth);
    return store::qwkcharset::encode(QStringView(text).left(kNameWidth), charset);
}

QString addresseeName(const QString& addressee) {
    return addressee.compare(store::kEverybody, Qt::CaseInsensitive) == 0 ? QStringLiteral("ALL")
                                                                          : addressee;
}

// A PCBoard extended header line with its line end. The value field is 60 bytes wide; a longer
// value is cut so that the line keeps its fixed length.
QByteArray extendedLine(const char* tag, const QString& value, int charset) {
    QByteArray line("\xff");
    line += tag;
    const QByteArray bytes =
        charset == store::charset::Utf8
            ? utf8Cut(value.toUtf8(), kExtendedValueWidth)
            : store::qwkcharset::encode(QStringView(value).left(kExtendedValueWidth), charset);
    line += bytes.leftJustified(kExtendedValueWidth, ' ');
    line += "N\r\n";
    return line;
}

// A QWKE header line: the whole value, never cut, in the message's own character set.
QByteArray qwkeLine(const char* tag, const QString& value, int charset) {
    return QByteArray(tag) + ' ' + store::qwkcharset::encode(value, charset) + "\r\n";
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
                                 int headersBefore, bool qwke, bool utf8, int charset)
    : header_(kBlockSize, ' ')
    , from_(message.from)
    , subject_(message.subj)
    , pcboard_(pcboard)
    , qwke_(qwke)
    , charset_(store::qwkcharset::normalized(charset)) {
    if (utf8) {
        // Where the system's own set cannot hold the message it goes out in UTF-8 with a
        // section of HEADERS.DAT; a system whose set is UTF-8 gets the section for every
        // message that is not plain ASCII, so that it knows the bytes for certain.
        auto fits = [this](const QString& text) {
            if (charset_ != store::charset::Utf8)
                return store::qwkcharset::missing(text, charset_).isEmpty();
            return std::all_of(text.begin(), text.end(),
                               [](QChar ch) { return ch.unicode() < 0x80; });
        };
        bool all = fits(message.body) && fits(message.from) && fits(message.subj);
        for (const QString& addressee : store::splitList(message.to))
            all = all && fits(addressee);
        utf8_ = !all;
    }
    if (utf8_)
        charset_ = store::charset::Utf8;
    body_ = store::qwkcharset::encode(message.body, charset_);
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
    put(header_, kFromAt, kNameWidth, headerField(message.from.toUpper(), charset_));
    put(header_, kSubjectAt, kNameWidth, headerField(message.subj, charset_));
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
            qwkeLines_ += qwkeLine("From:", message.from, charset_);
        if (shieldText_ || (!utf8_ && message.subj.size() > kNameWidth))
            qwkeLines_ += qwkeLine("Subject:", message.subj, charset_);
    }
    if (pcboard) {
        if (message.status & store::msgstatus::ReturnReceipt)
            leadingLines_ += extendedLine("@REQRR  :", kReceiptRequested, charset_);
        if (message.subj.size() > kNameWidth && !utf8_)
            leadingLines_ += extendedLine("@SUBJECT:", message.subj, charset_);
    }
}

QByteArray QwkReplyMessage::copy(const QString& addressee) const {
    QByteArray header = header_;
    const bool everybody = addressee.compare(store::kEverybody, Qt::CaseInsensitive) == 0;
    put(header, kToAt, kNameWidth,
        everybody ? QByteArray("ALL") : (headerField(addressee.toUpper(), charset_)));

    QByteArray text;
    if (shieldText_)
        text += qwkeLine("To:", everybody ? QStringLiteral("ALL") : addressee, charset_);
    else if (qwke_ && !utf8_ && addressee.size() > kNameWidth)
        text += qwkeLine("To:", addressee, charset_);
    text += qwkeLines_;
    text += leadingLines_;
    if (pcboard_ && !utf8_ && addressee.size() > kNameWidth)
        text += extendedLine("@TO     :", addressee, charset_);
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
