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
    static QwkeLines take(QString& text);
    // The same on a text not yet decoded.
    static QwkeLines take(Cp437Text& text);
};

} // namespace rilo::importer
