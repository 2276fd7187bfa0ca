#include "QwkHeadersFile.h"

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

QwkHeaderSection finished(const RawSection& raw) {
    QwkHeaderSection section;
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
        // A line outside any section or one that is no key and value: the file is damaged here.
        if (!current || !readLine(line, raw))
            ++file.damaged_;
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
