#include "compose/PersonalWordList.h"

#include <QFile>
#include <QStringDecoder>

#include <utility>

namespace rilo::compose {

PersonalWordList::PersonalWordList(QString path)
    : path_(std::move(path)) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QString word = line.trimmed().toString();
        if (!word.isEmpty())
            words_.insert(word);
    }
}

bool PersonalWordList::contains(const QString& word) const {
    if (word.isEmpty())
        return false;
    if (words_.contains(word))
        return true;
    // "Kaamosboksi" at a sentence start and "KAAMOSBOKSI" in a heading are the listed word.
    const QString lower = word.toLower();
    if (words_.contains(lower) && (word == word.toUpper() || word.mid(1) == lower.mid(1)))
        return true;
    return false;
}

bool PersonalWordList::add(const QString& word) {
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u'\n') || trimmed.contains(u'\r'))
        return false;
    if (words_.contains(trimmed))
        return true;
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray line;
    // A file whose last line lacks its end gets one first, so the words stay apart.
    if (file.size() > 0) {
        QFile reader(path_);
        if (reader.open(QIODevice::ReadOnly) && reader.seek(reader.size() - 1) &&
            reader.read(1) != "\n")
            line.append('\n');
    }
    line.append(trimmed.toUtf8());
    line.append('\n');
    if (file.write(line) != line.size() || !file.flush())
        return false;
    words_.insert(trimmed);
    return true;
}

} // namespace rilo::compose
