/*
 * Makes random text to type from words that are hard on text handling: letters outside ASCII,
 * control characters and strings that look like message syntax.
 */
#include "SoakRandom.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace rilo::soak {

QString SoakRandom::text(int maxWords) {
    static const QStringList words = {
        u"hei"_s,   u"kiitos"_s,    u"viesti"_s,  u"Äänekoski"_s,  u"öljy"_s,      u"Åland"_s,
        u"BBS"_s,   u"QWK"_s,       u"vastaus"_s, u"tiedosto"_s,   u"> lainaus"_s, u"@MSGID:"_s,
        u"€uro"_s,  u"“lainaus”"_s, u"ŝ"_s,       u"😀"_s,          u"\t"_s,        u"\x1b[1;31m"_s,
        u"begin"_s, u"644"_s,       u"---"_s,     u" * Origin:"_s, u"SEEN-BY:"_s,  u"\u00a0"_s,
    };
    QString result;
    // At least one word, so the result is not empty.
    const int count = 1 + below(maxWords);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            result += chance(10) ? u"\n"_s : u" "_s;
        // Now and then a word is one unbroken run of 200 to 2199 characters.
        if (chance(1))
            result += QString(200 + below(2000), QChar(u'x'));
        else
            result += pick(words);
    }
    return result;
}

} // namespace rilo::soak
