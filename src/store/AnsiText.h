#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace rilo::store {

// The look of a stretch of text drawn by ANSI colour sequences. Colours are the 8 of the PC
// text mode (0 black, 1 red, 2 green, 3 yellow/brown, 4 blue, 5 magenta, 6 cyan, 7 light grey);
// -1 is the reader's own default.
struct AnsiStyle {
    int foreground = -1;
    int background = -1;
    bool bright = false; // bold: the bright half of the 16 colours
    bool reverse = false;

    bool operator==(const AnsiStyle&) const = default;
};

struct AnsiRun {
    QString text;
    AnsiStyle style;

    bool operator==(const AnsiRun&) const = default;
};

// Message bodies written with ANSI escape sequences (BBS art): the text split into runs of one
// style, and the text alone. Colour and attribute sequences (ESC [ ... m: reset, bright, reverse,
// the 16 colours) style the runs; cursor-forward (ESC [ n C) and erase-characters (ESC [ n X)
// become n blanks; every other sequence is dropped. Line ends inside a sequence stay in the text
// and the sequence goes on after them, as on a terminal; a sequence cut off at the end of the
// text is dropped.
namespace ansi {

QList<AnsiRun> parse(QStringView text);
// The text without escape sequences: what is quoted, saved and printed.
QString plainText(QStringView text);
// True when the text holds an escape character.
bool hasEscapes(QStringView text);

} // namespace ansi
} // namespace rilo::store
