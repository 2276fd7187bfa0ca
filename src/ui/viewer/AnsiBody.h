#pragma once

#include <QString>
#include <QTextCharFormat>

class QPlainTextEdit;

namespace rilo::store {
struct AnsiStyle;
}

namespace rilo::ui {

// Puts a stored message body (CR LF line ends) into the viewer's body box. With colours on, a
// body written with ANSI colour sequences is drawn as a terminal draws it: the PC text mode's 16
// colours on black, lines left unwrapped so 80-column art keeps its shape. Otherwise, and for a
// body without colour, the box shows the text alone with the desktop's colours. Either way the
// box's plain text holds no escape sequence.
void showAnsiBody(QPlainTextEdit* box, const QString& storedBody, bool colours);

// The pieces showAnsiBody draws with, for a text put into the box a part at a time: the box's
// terminal colours (or back to the desktop's), and the look of one styled run.
void useTerminalPalette(QPlainTextEdit* box, bool terminal);
QTextCharFormat ansiCharFormat(const store::AnsiStyle& style);

} // namespace rilo::ui
