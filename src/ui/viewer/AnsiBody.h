#pragma once

#include <QString>

class QPlainTextEdit;

namespace rilo::ui {

// Puts a stored message body (CR LF line ends) into the viewer's body box. With colours on, a
// body written with ANSI colour sequences is drawn as a terminal draws it: the PC text mode's 16
// colours on black, lines left unwrapped so 80-column art keeps its shape. Otherwise, and for a
// body without colour, the box shows the text alone with the desktop's colours. Either way the
// box's plain text holds no escape sequence.
void showAnsiBody(QPlainTextEdit* box, const QString& storedBody, bool colours);

} // namespace rilo::ui
