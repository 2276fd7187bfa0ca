#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace rilo::importer {

// The full header of one message as HEADERS.DAT gives it.
struct QwkHeaderSection {
    std::optional<QString> to;
    std::optional<QString> from;
    std::optional<QString> subject;
    // "Message-ID" and "In-Reply-To".
    QString msgId;
    QString inReplyTo;
    // "WhenWritten": the writer's wall-clock time to the second, and the writer's offset from
    // UTC ("+02:00") when it is given.
    QDateTime written;
    QString zone;
    // The message's text and header fields in MESSAGES.DAT are UTF-8, not code page 437.
    bool utf8 = false;
};

// HEADERS.DAT, which QWKE systems put beside MESSAGES.DAT: one section per message, named by
// the byte offset of its header block in MESSAGES.DAT in hexadecimal ("[80]" is the first
// message), with "Key: value" or "Key = value" lines. Only the keys that name the message's
// fields, their identifiers, the time of writing and the UTF-8 mark are kept; the character-set
// headers of the message's origin (X-FTN-CHRS, Content-Type) say nothing about the packet's bytes
// and are left out.
class QwkHeadersFile {
public:
    QwkHeadersFile() = default;
    static QwkHeadersFile parse(QByteArrayView bytes);

    bool isEmpty() const { return sections_.isEmpty() && damaged_ == 0; }

    // The section of the header block at offset, or nullptr; a section given out counts as used.
    const QwkHeaderSection* take(qint64 offset);

    // Sections whose name is no offset, second sections of one offset, and the lines before the
    // first section (counted once): what could not be read.
    qsizetype unreadableEntries() const { return damaged_; }
    // Sections that no message's header block took: they name an offset where no message
    // starts.
    qsizetype unmatchedSections() const { return sections_.size() - taken_; }

private:
    struct Entry {
        QwkHeaderSection section;
        bool taken = false;
    };
    QHash<qint64, Entry> sections_;
    qsizetype taken_ = 0;
    qsizetype damaged_ = 0;
};

} // namespace rilo::importer
