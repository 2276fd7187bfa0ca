#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace rilo::importer::cp437names {

// The names and subject of a QWK message header straight from code page 437 bytes to the UTF-8
// a session stores, with the same results as decoding them first and applying the name rules
// (storedName, normalizeName) to the text: the import does this for almost every message.
// Each takes a field without bytes up to the space at either end.

// The stored form of a sender's name; nullopt when a character needs Unicode's own case rules
// (the caller then decodes the field and applies the rules to the text).
std::optional<QByteArray> storedName(QByteArrayView field);
// The same for a recipient: an empty field, "ALL", "KAIKILLE" and "KAIKKI" mean everybody.
std::optional<QByteArray> storedRecipient(QByteArrayView field);
// The subject, without a leading "Re:" unless keepRe.
QByteArray subject(QByteArrayView field, bool keepRe);

} // namespace rilo::importer::cp437names
