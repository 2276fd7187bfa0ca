#pragma once

#include "store/SessionRecords.h"

#include <QByteArray>
#include <QString>

namespace rilo::reply {

// One outbox record as the OMEN reply carries it: a new message gives one header record and one
// body file per addressee; a message held for a decision (delete, move, private mark) gives one
// command record per addressee. Texts go out in the mail system's character set.
class OmenReplyMessage {
public:
    static constexpr qsizetype kRecordSize = 150;

    // pcboard: the mail system reads the "@TO" line that carries addressees too long for the
    // header's 35-character field. charset: the session's Charset.
    OmenReplyMessage(const store::MessageRecord& message, bool pcboard, int charset);

    // True for a message written here (no pending decision); only those have body files.
    bool isNew() const { return isNew_; }

    // The 150-byte header record of the copy to addressee. Empty for a held message that carries
    // no command bit (a message moved back where it came from): nothing goes out for it.
    QByteArray record(const QString& addressee) const;

    // The body file of the copy to addressee: the extended lines that are due, the text with CR LF
    // line ends and one more CR LF.
    QByteArray bodyFile(const QString& addressee) const;

private:
    QByteArray newMessageRecord(const QByteArray& addressee) const;
    QByteArray commandRecord(const QByteArray& addressee) const;

    store::MessageRecord message_;
    bool pcboard_;
    int charset_;
    bool isNew_;
    QByteArray subject_;
    QByteArray sender_;
    // The return receipt line (when asked for) and the text, the same for every copy.
    QByteArray body_;
};

} // namespace rilo::reply
