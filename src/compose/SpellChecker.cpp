#include "compose/SpellChecker.h"

#include <libvoikko/voikko.h>

#include <string>

namespace rilo::compose {

void SpellChecker::Terminate::operator()(VoikkoHandle* handle) const {
    voikkoTerminate(handle);
}

SpellChecker::SpellChecker(const QString& wordListPath, const QString& dictionaryFolder)
    : words_(wordListPath) {
    const char* error = nullptr;
    const QByteArray folder = dictionaryFolder.toLocal8Bit();
    handle_.reset(voikkoInit(&error, "fi", folder.isEmpty() ? nullptr : folder.constData()));
    if (!handle_)
        return;
    // Mail is full of acronyms, BBS names, numbers and addresses that no dictionary knows.
    voikkoSetBooleanOption(handle_.get(), VOIKKO_OPT_IGNORE_NUMBERS, 1);
    voikkoSetBooleanOption(handle_.get(), VOIKKO_OPT_IGNORE_UPPERCASE, 1);
    voikkoSetBooleanOption(handle_.get(), VOIKKO_OPT_IGNORE_NONWORDS, 1);
}

SpellChecker::~SpellChecker() = default;

QString SpellChecker::missingDictionaryMessage() {
    return QStringLiteral(
        "Oikeinkirjoituksen tarkistus ei ole käytettävissä, koska suomen kielen sanastoa ei "
        "löytynyt.\n\nAsenna paketti voikko-fi (esimerkiksi komennolla "
        "sudo apt-get install voikko-fi) ja avaa viesti uudelleen.");
}

bool SpellChecker::isCorrect(const QString& word) {
    if (!handle_ || words_.contains(word))
        return true;
    const QByteArray utf8 = word.toUtf8();
    // Only a plain "failed" is an error: a word Voikko cannot handle is not underlined.
    return voikkoSpellCstr(handle_.get(), utf8.constData()) != VOIKKO_SPELL_FAILED;
}

QStringList SpellChecker::suggestions(const QString& word) {
    QStringList result;
    if (!handle_)
        return result;
    const QByteArray utf8 = word.toUtf8();
    char** found = voikkoSuggestCstr(handle_.get(), utf8.constData());
    if (!found)
        return result;
    for (char** at = found; *at; ++at)
        result.append(QString::fromUtf8(*at));
    voikkoFreeCstrArray(found);
    return result;
}

QList<SpellingError> SpellChecker::lineErrors(QStringView line) {
    QList<SpellingError> errors;
    if (!handle_ || line.isEmpty())
        return errors;
    // Voikko counts characters as UCS-4 code points; QString counts UTF-16 units.
    const std::u32string points = line.toString().toStdU32String();
    const std::wstring wide(points.begin(), points.end());
    size_t at = 0;
    qsizetype unit = 0;
    while (at < wide.size()) {
        size_t length = 0;
        const voikko_token_type type =
            voikkoNextTokenUcs4(handle_.get(), wide.data() + at, wide.size() - at, &length);
        if (type == TOKEN_NONE || length == 0)
            break;
        qsizetype units = 0;
        for (size_t i = at; i < at + length; ++i)
            units += points[i] > 0xFFFF ? 2 : 1;
        if (type == TOKEN_WORD) {
            const QString word = line.mid(unit, units).toString();
            if (!isCorrect(word))
                errors.append({unit, units, word});
        }
        at += length;
        unit += units;
    }
    return errors;
}

QList<SpellingError> SpellChecker::textErrors(const QString& text, const SpellScope& scope) {
    QList<SpellingError> errors;
    SpellScope::State state = SpellScope::State::Text;
    qsizetype lineStart = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (scope.checks(line, state)) {
            for (SpellingError error : lineErrors(line)) {
                error.position += lineStart;
                errors.append(error);
            }
        }
        lineStart += line.size() + 1;
    }
    return errors;
}

} // namespace rilo::compose
