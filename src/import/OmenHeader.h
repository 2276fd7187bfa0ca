#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace rilo::importer {

// The header of one message of an OMEN message file, split into its fields:
//   "#" number "  " area ":" name "  " dd-Mon-yy "  " hh:mm "  " "(" prev "/" next ")" "  " marker
//   sender " => " recipient
//   label ": " subject
// Lines end in CR LF (a bare LF is accepted too).
struct OmenHeader {
    int nbr = 0;
    int area = 0;
    // Null when the date cannot be read.
    QDateTime date;
    // As written; negative references are corrected after the import.
    int chainPrev = 0;
    int chainNext = 0;
    // Messages.Status from the read and privacy marker.
    int status = 0;
    // As written, not yet trimmed or normalised.
    QString sender;
    QString recipient;
    QString subject;

    // Splits the text before a message's byte 2 (already decoded). Anything before the first "#"
    // is skipped. Returns nullopt when one of the separators between the fields is missing; a
    // chain field without its "/" or ")" reads as far as it goes.
    static std::optional<OmenHeader> parse(QStringView header);

    // "dd-Mon-yy" with English month abbreviations; years 00-79 are 2000-2079, 80-99 are
    // 1980-1999. Null when the text is no such date.
    static QDate parseDate(QStringView text);
};

} // namespace rilo::importer
