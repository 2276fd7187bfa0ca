#pragma once

#include "store/SessionRecords.h"

#include <QByteArray>
#include <QString>

namespace rilo::reply {

// The 128-byte blocks of one outbox message in a QWK reply: one copy (a header block and the text
// blocks) per addressee. Everything that does not depend on the addressee is prepared once.
class QwkReplyMessage {
public:
    static constexpr qsizetype kBlockSize = 128;
    // The widest number the header's block count field holds.
    static constexpr qsizetype kMaxBlocks = 999999;

    // headersBefore: the header blocks in the file before this message's first copy; every copy
    // carries it. pcboard: put the PCBoard extended header lines in front of the text. qwke: put
    // "To:", "From:" and "Subject:" lines at the top of the text for fields too long for the
    // header, ahead of the PCBoard lines; when the text itself starts with such a line, all
    // three go out and an empty line follows the header lines.
    // utf8: the mail system reads HEADERS.DAT in replies; a message that code page 437 cannot
    // hold (text, sender, subject or an addressee) is then written in UTF-8, with a section of
    // HEADERS.DAT of its own, and every other message as without it.
    // charset: the system's character set (Session.Charset); the set named in place of code
    // page 437 in the rest of this comment.
    QwkReplyMessage(const store::MessageRecord& message, bool pcboard, int headersBefore,
                    bool qwke = false, bool utf8 = false, int charset = 0);

    // The header block followed by the text blocks, the last one filled up with blanks.
    QByteArray copy(const QString& addressee) const;

    // True when the message goes out in UTF-8.
    bool isUtf8() const { return utf8_; }
    // The HEADERS.DAT section of the copy for addressee whose header block starts at offset in
    // the reply file: "Utf8: true" and the whole To, From and Subject. Empty unless isUtf8().
    QByteArray headersSection(const QString& addressee, qint64 offset) const;

    // True when code page 437 holds every character of text.
    static bool fitsCodePage(const QString& text);

    // The first block of a reply file: the identifier's bytes, then blanks.
    static QByteArray titleBlock(const QString& bbsId);

private:
    QByteArray header_;
    // The QWKE lines that are the same for every copy (sender, subject).
    QByteArray qwkeLines_;
    // The extended lines that are the same for every copy (return receipt, subject), in order.
    QByteArray leadingLines_;
    QByteArray body_;
    QString from_;
    QString subject_;
    bool pcboard_;
    bool qwke_;
    // The text starts like a QWKE header line and must be kept apart from the header lines.
    bool shieldText_ = false;
    bool utf8_ = false;
    // The set the message's bytes are written in.
    int charset_;
};

} // namespace rilo::reply
