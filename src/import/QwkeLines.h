#pragma once

#include <QString>

#include <optional>

namespace rilo::importer {

class Cp437Text;

// The long header lines that QWKE systems put at the very start of a message text: "To:",
// "From:" and "Subject:", each on a line of its own, carrying the whole field where the QWK
// header holds only 25 characters.
struct QwkeLines {
    std::optional<QString> to;
    std::optional<QString> from;
    std::optional<QString> subject;

    // Takes the lines from the start of text, each with its line end (CR LF, LF or CR), up to
    // the first line that is none of them. A "To:" further down the text is text.
    //
    // headerFields: the message's own 25-character header fields, given when nothing in the
    // packet says it comes from a QWKE system. The lines are then taken only when each one's
    // value begins with its header field (letter case ignored, the field not empty): a
    // forwarded e-mail's "From: ..." at the top of a plain QWK message is text. Otherwise the
    // text stays whole.
    static QwkeLines take(QString& text, const QwkeLines* headerFields = nullptr);
    // The same on a text not yet decoded.
    static QwkeLines take(Cp437Text& text, const QwkeLines* headerFields = nullptr);
};

} // namespace rilo::importer
