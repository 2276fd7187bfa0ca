#pragma once

#include <QString>

// Fixed texts of the settings dialog and the conversions between what its boxes show and what
// the settings store keeps. Line breaks are CR LF here, as in the store; widgets get "\n".
namespace rilo::session {

// The quote preview for the quote option index: empty for 0 (no quoting), three quoted lines
// with "> " for 1 and with the initials "TK> " for 2; lines separated by CR LF, no break after
// the last. Any other index gives an empty text.
QString quotePreviewText(int quoteType);

// The read-only reference of format codes: one line per code (code, one or two tabs,
// description), an empty line between groups, every line ended by CR LF.
QString formatCodeReference();

// The stored one-line template with every "@CR@" turned into CR LF, and back.
QString templateForEditing(const QString& stored);
QString templateForStoring(const QString& edited);

// True when the template holds "@BODY@" exactly as written (letter case counts).
bool templateHasBody(const QString& edited);

// The refusal shown when the template lacks "@BODY@".
QString missingBodyMessage();

// The keys that pass the e-mail box's key filter: "@", "-", ".", "/", the digits, the small
// letters a to z, "{", "_" and backspace (code 8). Every other character is refused.
bool emailKeyPasses(int code);

} // namespace rilo::session
