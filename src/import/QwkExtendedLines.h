#pragma once

#include <QString>

#include <optional>

namespace rilo::importer {

class Cp437Text;

// The PCBoard extended header lines of a QWK message text, taken in the order QWK packets use:
// fields longer than the QWK header holds.
struct QwkExtendedLines {
    std::optional<QString> from;
    std::optional<QString> to;
    // "@SUBJECT:" followed by its "@UFOLLOW:" continuation.
    std::optional<QString> subject;
    // "@ACKRR  :": the message is a return receipt.
    bool returnReceipt = false;

    // Takes the lines out of text, each line whole with its line end, and returns their values
    // (see takeExtendedHeaderLine).
    static QwkExtendedLines take(QString& text);
    // The same on a text not yet decoded.
    static QwkExtendedLines take(Cp437Text& text);
};

} // namespace rilo::importer
