#include "AnsiText.h"

namespace rilo::store::ansi {
namespace {

constexpr char16_t kEscape = 0x1B;

// Applies one ESC [ ... m parameter list to style.
void applySgr(const QList<int>& codes, AnsiStyle& style) {
    if (codes.isEmpty()) {
        style = {};
        return;
    }
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (code == 0)
            style = {};
        else if (code == 1)
            style.bright = true;
        else if (code == 22)
            style.bright = false;
        else if (code == 7)
            style.reverse = true;
        else if (code == 27)
            style.reverse = false;
        else if (code >= 30 && code <= 37)
            style.foreground = code - 30;
        else if (code == 39)
            style.foreground = -1;
        else if (code >= 40 && code <= 47)
            style.background = code - 40;
        else if (code == 49)
            style.background = -1;
        else if (code >= 90 && code <= 97) {
            style.foreground = code - 90;
            style.bright = true;
        } else if (code == 38 || code == 48) {
            // Extended colours (5;n or 2;r;g;b) are not of the PC palette: skip their values.
            if (i + 1 < codes.size())
                i += codes[i + 1] == 5 ? 2 : codes[i + 1] == 2 ? 4 : 1;
        }
    }
}

class Parser {
public:
    QList<AnsiRun> runs;

    void run(QStringView text) {
        qsizetype i = 0;
        const qsizetype size = text.size();
        while (i < size) {
            const QChar c = text[i];
            if (c.unicode() != kEscape) {
                pending_.append(c);
                ++i;
                continue;
            }
            if (i + 1 >= size)
                break; // a lone escape at the end
            if (text[i + 1] != u'[') {
                i += 2; // a two-character escape: dropped
                continue;
            }
            i = sequence(text, i + 2);
        }
        flush();
    }

private:
    // Reads the parameters and final byte of the sequence whose parameters start at i; returns
    // where the text goes on.
    qsizetype sequence(QStringView text, qsizetype i) {
        QList<int> codes;
        int value = -1;
        const qsizetype size = text.size();
        for (; i < size; ++i) {
            const char16_t c = text[i].unicode();
            if (c >= u'0' && c <= u'9') {
                value = (value < 0 ? 0 : value) * 10 + (c - u'0');
                if (value > 9999)
                    value = 9999;
            } else if (c == u';') {
                codes.append(value < 0 ? 0 : value);
                value = -1;
            } else if (c == u'\r' || c == u'\n') {
                pending_.append(QChar(c));
            } else if (c >= 0x20 && c <= 0x3F) {
                // Private markers and intermediates ("?", " ") belong to the sequence.
            } else if (c >= 0x40 && c <= 0x7E) {
                if (value >= 0 || !codes.isEmpty())
                    codes.append(value < 0 ? 0 : value);
                finish(c, codes);
                return i + 1;
            } else {
                // Anything else ends a broken sequence; the character itself is text.
                return i;
            }
        }
        return size; // cut off at the end of the text
    }

    void finish(char16_t final, const QList<int>& codes) {
        const int count = codes.isEmpty() || codes.first() < 1 ? 1 : codes.first();
        switch (final) {
        case u'm': {
            AnsiStyle next = style_;
            applySgr(codes, next);
            if (next != style_) {
                flush();
                style_ = next;
            }
            break;
        }
        case u'C':
        case u'X':
            pending_.append(QString(qMin(count, 255), u' '));
            break;
        default:
            break;
        }
    }

    void flush() {
        if (pending_.isEmpty())
            return;
        if (!runs.isEmpty() && runs.last().style == style_)
            runs.last().text += pending_;
        else
            runs.append({pending_, style_});
        pending_.clear();
    }

    QString pending_;
    AnsiStyle style_;
};

} // namespace

QList<AnsiRun> parse(QStringView text) {
    Parser parser;
    parser.run(text);
    return parser.runs;
}

QString plainText(QStringView text) {
    if (!hasEscapes(text))
        return text.toString();
    QString plain;
    plain.reserve(text.size());
    for (const AnsiRun& run : parse(text))
        plain += run.text;
    return plain;
}

bool hasEscapes(QStringView text) {
    return text.contains(QChar(kEscape));
}

} // namespace rilo::store::ansi
