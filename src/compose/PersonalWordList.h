#pragma once

#include <QSet>
#include <QString>

namespace rilo::compose {

// The user's own words that the spell checker accepts: a UTF-8 text file in the program's
// folder, one word a line. The file is read once; added words are appended to it at once, so
// another window (or the next run) sees them.
class PersonalWordList {
public:
    // Reads the file when it exists; a missing or unreadable file gives an empty list.
    explicit PersonalWordList(QString path);

    // A word is known as listed, and also with a capital first letter (a sentence start) or
    // written all in capitals when it was listed in lower case.
    bool contains(const QString& word) const;

    // Appends the word to the file and to the list. False when the file cannot be written; the
    // list is then unchanged. A word already listed, an empty word or one holding a line break
    // changes nothing and gives true, false and false.
    bool add(const QString& word);

    QString path() const { return path_; }

private:
    QString path_;
    QSet<QString> words_;
};

} // namespace rilo::compose
