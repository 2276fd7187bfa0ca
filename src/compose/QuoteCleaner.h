#pragma once

#include <QString>

namespace rilo::compose {

// Takes out of a text to be quoted what the answered message's software added around it: at the
// end, the tear line ("---" alone or with a program name), the origin line (" * Origin: ..."),
// signature lines in the style of " ■ Synchronet ■ ..." and "SEEN-BY:" lines, with the blank
// lines between them; at the start, PCBoard extended header lines and "@MSGID:"-style lines left
// by the packet; and control-A kludge lines anywhere. Lines that only look like these further
// inside the text (a "---" between paragraphs, a quoted origin line) stay, and the rest of the
// text is kept exactly. Lines end with CR LF.
class QuoteCleaner {
public:
    static QString clean(const QString& body);
};

} // namespace rilo::compose
