#include "QwkHeadersFile.h"

#include "KludgeLines.h"
#include "store/Cp437.h"

#include <QByteArray>

namespace rilo::importer {
namespace {

// A section's values as read, decoded once the section is complete: its UTF-8 mark may come
// after them.
struct RawSection {
    QByteArray to;
    QByteArray from;
    QByteArray sender;
    QByteArray subject;
    QByteArray msgId;
    QByteArray inReplyTo;
    QByteArray written;
    bool hasTo = false;
    bool hasFrom = false;
    bool hasSender = false;
    bool hasSubject = false;
    bool utf8 = false;
};

std::optional<qint64> sectionOffset(QByteArrayView name) {
    bool ok = false;
    const qint64 offset = name.trimmed().toLongLong(&ok, 16);
    if (!ok || offset <= 0)
        return std::nullopt;
    return offset;
}

QString decoded(const QByteArray& value, bool utf8) {
    return utf8 ? QString::fromUtf8(value) : store::cp437::decode(value);
}

int digits(QByteArrayView text, qsizetype at, qsizetype count) {
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "YYYYMMDDhhmmss", then optionally the offset "+hhmm" or "-hhmm" and a zone code, which is
// not needed beside the offset.
void readWritten(QByteArrayView text, QwkHeaderSection& section) {
    if (text.size() < 14)
        return;
    const QDate day(digits(text, 0, 4), digits(text, 4, 2), digits(text, 6, 2));
    const QTime clock(digits(text, 8, 2), digits(text, 10, 2), digits(text, 12, 2));
    if (!day.isValid() || !clock.isValid())
        return;
    section.written = QDateTime(day, clock, Qt::UTC);
    if (text.size() >= 19 && (text[14] == '+' || text[14] == '-')) {
        const int hours = digits(text, 15, 2);
        const int minutes = digits(text, 17, 2);
        if (hours >= 0 && hours <= 14 && minutes >= 0 && minutes < 60) {
            const int offset = hours * 60 + minutes;
            section.zone = KludgeLines::offsetText(text[14] == '-' ? -offset : offset);
        }
    }
}

QwkHeaderSection finished(const RawSection& raw) {
    QwkHeaderSection section;
    section.msgId = QString::fromLatin1(raw.msgId);
    section.inReplyTo = QString::fromLatin1(raw.inReplyTo);
    readWritten(raw.written, section);
    section.utf8 = raw.utf8;
    if (raw.hasTo)
        section.to = decoded(raw.to, raw.utf8);
    if (raw.hasFrom)
        section.from = decoded(raw.from, raw.utf8);
    else if (raw.hasSender)
        section.from = decoded(raw.sender, raw.utf8);
    if (raw.hasSubject)
        section.subject = decoded(raw.subject, raw.utf8);
    return section;
}

bool isTrue(QByteArrayView value) {
    return value.compare("true", Qt::CaseInsensitive) == 0 ||
           value.compare("yes", Qt::CaseInsensitive) == 0 || value == "1";
}

// Stores one "Key: value" or "Key = value" line; false when the line is neither.
bool readLine(QByteArrayView line, RawSection& raw) {
    qsizetype split = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == ':' || line[i] == '=') {
            split = i;
            break;
        }
    }
    if (split <= 0)
        return false;
    const QByteArrayView key = line.first(split).trimmed();
    const QByteArrayView value = line.sliced(split + 1).trimmed();
    auto is = [&](const char* name) { return key.compare(name, Qt::CaseInsensitive) == 0; };
    if (is("To")) {
        raw.to = value.toByteArray();
        raw.hasTo = true;
    } else if (is("From")) {
        raw.from = value.toByteArray();
        raw.hasFrom = true;
    } else if (is("Sender")) {
        raw.sender = value.toByteArray();
        raw.hasSender = true;
    } else if (is("Subject")) {
        raw.subject = value.toByteArray();
        raw.hasSubject = true;
    } else if (is("Message-ID")) {
        raw.msgId = value.toByteArray();
    } else if (is("In-Reply-To")) {
        raw.inReplyTo = value.toByteArray();
    } else if (is("WhenWritten")) {
        raw.written = value.toByteArray();
    } else if (is("Utf8")) {
        raw.utf8 = isTrue(value);
    }
    return true;
}

} // namespace

QwkHeadersFile QwkHeadersFile::parse(QByteArrayView bytes) {
    QwkHeadersFile file;
    std::optional<qint64> current;
    bool inDamagedSection = false;
    // Lines before the first section count once, however many there are.
    bool strayCounted = false;
    RawSection raw;
    auto close = [&] {
        if (current) {
            if (file.sections_.contains(*current))
                ++file.damaged_;
            else
                file.sections_.insert(*current, Entry{finished(raw), false});
        }
        current.reset();
        raw = RawSection{};
    };

    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line = bytes.sliced(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty())
            continue;
        if (line.front() == '[') {
            close();
            const qsizetype closing = line.indexOf(']');
            current = closing > 0 ? sectionOffset(line.sliced(1, closing - 1)) : std::nullopt;
            inDamagedSection = !current;
            if (inDamagedSection)
                ++file.damaged_;
            continue;
        }
        if (inDamagedSection)
            continue;
        if (!current) {
            if (!strayCounted)
                ++file.damaged_;
            strayCounted = true;
            continue;
        }
        // A line that is no key and value is passed over; the section's other keys still count.
        readLine(line, raw);
    }
    close();
    return file;
}

const QwkHeaderSection* QwkHeadersFile::take(qint64 offset) {
    const auto found = sections_.find(offset);
    if (found == sections_.end())
        return nullptr;
    if (!found->taken) {
        found->taken = true;
        ++taken_;
    }
    return &found->section;
}

} // namespace rilo::importer
