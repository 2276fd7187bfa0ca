#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace rilo::importer {

class Cp437Text;

// PCBoard extended header lines: at the start of a message text, a line made of one lead-in byte,
// a 9-character tag, a 60-character value padded with spaces, a status character and the line
// end. They carry names and subjects longer than the packet's header allows.
namespace extendedtag {
inline constexpr QStringView MessageId = u"@UMSGID :";
inline constexpr QStringView From = u"@FROM   :";
inline constexpr QStringView To = u"@TO     :";
inline constexpr QStringView Subject = u"@SUBJECT:";
inline constexpr QStringView SubjectFollow = u"@UFOLLOW:";
inline constexpr QStringView ReceiptRequested = u"@REQRR  :";
inline constexpr QStringView Receipt = u"@ACKRR  :";
} // namespace extendedtag

// Looks for the first occurrence of tag in text from the second character on (the first is the
// lead-in byte). When found, returns the value, the at most 60 characters after the tag up to the
// line end, trimmed, and removes the whole line from text: from the lead-in byte before the tag
// through its line end (CR LF, LF or CR), or to the end of the text when the line has none.
// Returns nullopt and leaves text alone when the tag does not occur.
std::optional<QString> takeExtendedHeaderLine(QString& text, QStringView tag);
// The same on a text not yet decoded.
std::optional<QString> takeExtendedHeaderLine(Cp437Text& text, QStringView tag);

} // namespace rilo::importer
