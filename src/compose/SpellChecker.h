#pragma once

#include "compose/PersonalWordList.h"
#include "compose/SpellScope.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

struct VoikkoHandle;

namespace rilo::compose {

// A misspelt word: where it stands (in a line or a whole text) and how it is written.
struct SpellingError {
    qsizetype position = 0;
    qsizetype length = 0;
    QString word;

    bool operator==(const SpellingError&) const = default;
};

// Finnish spell checking through Voikko and its Finnish dictionary (the voikko-fi package),
// with the user's own word list. Without the dictionary the checker is not available and finds
// no errors. Voikko's handle is not shared between threads: use one checker from one thread.
class SpellChecker {
public:
    // wordListPath is the personal word list file. dictionaryFolder, when given, is searched
    // for the dictionary before the system's folders.
    explicit SpellChecker(const QString& wordListPath, const QString& dictionaryFolder = QString());
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // The Finnish dictionary was found and loaded.
    bool available() const { return handle_ != nullptr; }

    // The words of one line (no line breaks) that are neither in the dictionary nor in the
    // personal list, with positions in the line. Words with digits, words in capitals, web
    // and e-mail addresses are not checked.
    QList<SpellingError> lineErrors(QStringView line);

    // The errors of a whole text ("\n" between lines) in the lines the scope checks, with
    // positions in the text.
    QList<SpellingError> textErrors(const QString& text, const SpellScope& scope);

    bool isCorrect(const QString& word);
    // Voikko's corrections for the word, best first; empty without the dictionary.
    QStringList suggestions(const QString& word);

    // Adds the word to the personal list (see PersonalWordList::add).
    bool addWord(const QString& word) { return words_.add(word); }
    const PersonalWordList& wordList() const { return words_; }

    // The message shown when the dictionary is missing: how to install it.
    static QString missingDictionaryMessage();

private:
    struct Terminate {
        void operator()(VoikkoHandle* handle) const;
    };

    std::unique_ptr<VoikkoHandle, Terminate> handle_;
    PersonalWordList words_;
};

} // namespace rilo::compose
