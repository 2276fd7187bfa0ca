#pragma once

#include "store/MessageInfo.h"
#include "store/SessionDatabase.h"
#include "store/SessionRecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace rilo::importer {

struct QwkHeaderSection;
struct QwkExtendedLines;
struct QwkeLines;

// Turns one QWK message (its 128-byte header block and the text blocks after it) into a
// Messages record for the incoming folder.
class QwkMessageDecoder {
public:
    static constexpr qsizetype kBlockSize = 128;

    // keepRe: leave a leading "Re:" in subjects (the "AddRe" setting). qwkePacket: the packet
    // says it comes from a QWKE system (it holds TOREADER.EXT or HEADERS.DAT), so "To:",
    // "From:" and "Subject:" lines at the top of a text are header lines; in other packets they
    // are taken only as the long forms of the header's own fields. charset: the packet's
    // character set (Session.Charset), for every text not marked UTF-8 in HEADERS.DAT.
    explicit QwkMessageDecoder(bool keepRe, bool qwkePacket = false, int charset = 0);

    // The number of blocks of the message, header included, as its header gives it; 0 or less
    // when the block cannot be a message header. header holds kBlockSize bytes.
    static int blockCount(QByteArrayView header);

    // The header's status byte for the records of polls and votes, which are no messages.
    static bool isVote(QByteArrayView header) { return header[0] == 'V'; }

    // The message's number, its conference and the number of the message it answers, as
    // decode() reads them.
    static int number(QByteArrayView header);
    static int conference(QByteArrayView header);
    static int reference(QByteArrayView header);

    // header holds kBlockSize bytes; text the blocks after it (possibly none). full: the
    // message's section of HEADERS.DAT, when the packet has one for it. Long fields ("@FROM"
    // lines, QWKE lines, HEADERS.DAT) win over the header's 25 characters; of two long values
    // for one field the longer wins.
    // info, when given, receives the message's identifiers and the writer's zone (from
    // HEADERS.DAT or the text's leading machine lines, which are taken out of the body).
    store::MessageRecord decode(QByteArrayView header, QByteArrayView text,
                                const QwkHeaderSection* full = nullptr,
                                store::MessageInfo* info = nullptr) const;

    // The same message in UTF-8, ready to be stored without conversion. Texts with nothing to
    // take out of them (most) go from code page 437 to UTF-8 in one pass, and ASCII header
    // fields as they are; the others through the same rules as decode().
    store::EncodedMessage decodeUtf8(QByteArrayView header, QByteArrayView text,
                                     const QwkHeaderSection* full = nullptr,
                                     store::MessageInfo* info = nullptr) const;

private:
    // The long values given for the names and the subject, the longest of each.
    struct LongFields {
        std::optional<QString> from;
        std::optional<QString> to;
        std::optional<QString> subject;
    };
    static LongFields longFields(const QwkHeaderSection& section, const QwkExtendedLines& extended,
                                 const QwkeLines& qwke);
    QString fromName(QByteArrayView header, const QwkHeaderSection& section,
                     const LongFields& longValues) const;
    QString recipientName(QByteArrayView header, const QwkHeaderSection& section,
                          const LongFields& longValues) const;
    QString subjectText(QByteArrayView header, const QwkHeaderSection& section,
                        const QwkExtendedLines& extended, const LongFields& longValues) const;
    store::EncodedMessage encodedFields(QByteArrayView header, const QwkHeaderSection& section,
                                        const QwkExtendedLines& extended,
                                        const QwkeLines& qwke) const;
    store::MessageRecord headerFields(QByteArrayView header, const QwkHeaderSection& section,
                                      const QwkExtendedLines& extended,
                                      const QwkeLines& qwke) const;

    // The header's fields that QWKE lines must lengthen; null when the packet is marked QWKE.
    const QwkeLines* headerFieldsFor(QByteArrayView header, QwkeLines& fields) const;

    // The character set of a message's header and text.
    int textCharset(const QwkHeaderSection& section) const;

    bool keepRe_;
    bool qwkePacket_;
    int charset_;
};

} // namespace rilo::importer
