#include "AnsiBody.h"

#include "store/AnsiText.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>

namespace rilo::ui {
namespace {

// The PC text mode's palette: the 8 normal colours, then their bright halves.
constexpr QRgb kPalette[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                               0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                               0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
constexpr int kDefaultForeground = 7;
constexpr int kDefaultBackground = 0;

QString widgetText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

QTextCharFormat ansiCharFormat(const store::AnsiStyle& style) {
    int foreground = style.foreground < 0 ? kDefaultForeground : style.foreground;
    if (style.bright)
        foreground += 8;
    int background = style.background < 0 ? kDefaultBackground : style.background;
    if (style.reverse)
        std::swap(foreground, background);
    QTextCharFormat format;
    format.setForeground(QColor(kPalette[foreground]));
    format.setBackground(QColor(kPalette[background]));
    return format;
}

void useTerminalPalette(QPlainTextEdit* box, bool terminal) {
    if (!terminal) {
        // An empty palette gives the box back the colours it inherits.
        box->setPalette(QPalette());
        return;
    }
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(kPalette[kDefaultBackground]));
    palette.setColor(QPalette::Text, QColor(kPalette[kDefaultForeground]));
    box->setPalette(palette);
}

void showAnsiBody(QPlainTextEdit* box, const QString& storedBody, bool colours) {
    const QList<store::AnsiRun> runs = store::ansi::parse(storedBody);
    const bool styled = colours && std::any_of(runs.cbegin(), runs.cend(), [](const auto& run) {
                            return run.style != store::AnsiStyle{};
                        });
    if (!styled) {
        useTerminalPalette(box, false);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        QString plain;
        for (const store::AnsiRun& run : runs)
            plain += run.text;
        // The box would otherwise write the plain text in the last colour it drew.
        box->clear();
        box->setCurrentCharFormat(QTextCharFormat());
        box->setPlainText(widgetText(plain));
        return;
    }
    useTerminalPalette(box, true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->clear();
    QTextCursor cursor(box->document());
    cursor.beginEditBlock();
    for (const store::AnsiRun& run : runs)
        cursor.insertText(widgetText(run.text), ansiCharFormat(run.style));
    cursor.endEditBlock();
    box->moveCursor(QTextCursor::Start);
}

} // namespace rilo::ui
