#pragma once

#include <QString>
#include <QtGlobal>

namespace rilo::ui {

// A file attached in one part: its encoded block stands at the end of the message text, and the
// editor lists it above the text so that it can be removed as a whole.
struct EmbeddedAttachment {
    // The file's name and size in bytes, as chosen.
    QString name;
    qint64 size = 0;
    // The encoded block, from its "begin" line through its closing line and line end.
    QString block;
    // What went into the text: the block, after a line break when the text did not end in one.
    QString inserted;

    // "Liite: muistiinpano.txt, 12 kt, 1 osa".
    QString caption() const;
};

} // namespace rilo::ui
