#include "compose/Rot13.h"

namespace rilo::compose {

QString Rot13(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z') {
            c = QChar(u'a' + (u - u'a' + 13) % 26);
        } else if (u >= u'A' && u <= u'Z') {
            c = QChar(u'A' + (u - u'A' + 13) % 26);
        }
    }
    return result;
}

} // namespace rilo::compose
