#include "TextHelpers.h"

#include "Cp437.h"

namespace rilo::store {

QString splitFirst(QString& text, QStringView separator, bool* found) {
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (found)
        *found = at >= 0;
    if (at < 0) {
        QString head;
        head.swap(text);
        return head;
    }
    QString head = text.left(at);
    text.remove(0, at + separator.size());
    return head;
}

qsizetype countOccurrences(QStringView text, QStringView separator) {
    if (separator.isEmpty())
        return 0;
    qsizetype count = 0;
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, at + 1))
        ++count;
    return count;
}

QStringList splitList(const QString& text) {
    if (!text.contains(u';'))
        return {text};
    QStringList entries;
    qsizetype start = 0;
    for (;;) {
        const qsizetype semicolon = text.indexOf(u';', start);
        QString entry = text.mid(start, semicolon < 0 ? -1 : semicolon - start);
        if (semicolon < 0) {
            entries.append(entry.trimmed());
            return entries;
        }
        if (!entries.isEmpty()) {
            qsizetype spaces = 0;
            while (spaces < entry.size() && entry[spaces] == u' ')
                ++spaces;
            entry.remove(0, spaces);
        }
        entries.append(entry);
        start = semicolon + 1;
    }
}

QString replaceAll(const QString& text, QStringView find, QStringView replacement) {
    if (find.isEmpty())
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(find); at >= 0; at = text.indexOf(find, from)) {
        result.append(QStringView(text).mid(from, at - from));
        result.append(replacement);
        from = at + find.size();
    }
    result.append(QStringView(text).mid(from));
    return result;
}

QString normalizeName(const QString& name) {
    QString result = name.toLower().trimmed();
    if (result.contains(u'@'))
        return result;
    if (result == u"all" || result == u"kaikki" || result == u"kaikille")
        return kEverybody;
    bool startOfWord = true;
    for (QChar& ch : result) {
        if (startOfWord)
            ch = ch.toUpper();
        startOfWord =
            ch == u' ' || ch == u'-' || ch == u'+' || ch == u'&' || ch == u'/' || ch == u'\\';
    }
    return result;
}

QString convertCharset(const QString& text, int direction) {
    if (direction == ToIbm) {
        const QByteArray bytes = cp437::encode(text);
        return QString::fromLatin1(bytes);
    }
    if (direction == FromIbm) {
        QString result(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t code = text[i].unicode();
            result[i] = code <= 0xFF ? QChar(cp437::toUnicode(static_cast<unsigned char>(code)))
                                     : QChar(u'?');
        }
        return result;
    }
    return {};
}

} // namespace rilo::store
