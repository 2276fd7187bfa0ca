#include "TestEnvironment.h"

#include "compose/SpellChecker.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

const char* const kNoDictionary =
    "The Finnish dictionary for Voikko is not installed: apt-get install voikko-fi";

} // namespace

class tst_SpellChecker : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lineErrors_data();
    void lineErrors();
    void suggestionsOfAMisspeltWord();
    void textErrorsSkipWhatTheScopeLeaves();
    void personalWordsAreAccepted();

private:
    std::unique_ptr<test::TestEnvironment> env_;
    std::unique_ptr<compose::SpellChecker> checker_;
};

void tst_SpellChecker::init() {
    env_ = std::make_unique<test::TestEnvironment>();
    checker_ = std::make_unique<compose::SpellChecker>(env_->path(u"Sanasto.txt"_s));
    if (!checker_->available())
        QSKIP(kNoDictionary);
}

void tst_SpellChecker::cleanup() {
    checker_.reset();
    env_.reset();
}

void tst_SpellChecker::lineErrors_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("misspelt");

    QTest::newRow("correct Finnish")
        << u"Tämä on lyhyt viesti, jossa ei ole virheitä."_s << QStringList();
    QTest::newRow("known errors") << u"Huomena menen kauppan ostamaan maitoa ja kirjotan sinulle."_s
                                  << QStringList{u"Huomena"_s, u"kauppan"_s, u"kirjotan"_s};
    QTest::newRow("numbers, capitals and addresses are left alone")
        << u"KAAMOS BBS 2026, soita 09-1234 tai kirjoita matti@example.fi"_s << QStringList();
}

void tst_SpellChecker::lineErrors() {
    QFETCH(QString, line);
    QFETCH(QStringList, misspelt);
    QStringList got;
    for (const compose::SpellingError& error : checker_->lineErrors(line)) {
        QCOMPARE(line.mid(error.position, error.length), error.word);
        got.append(error.word);
    }
    QCOMPARE(got, misspelt);
}

void tst_SpellChecker::suggestionsOfAMisspeltWord() {
    QVERIFY(checker_->suggestions(u"kirjotusvirhe"_s).contains(u"kirjoitusvirhe"_s));
    QVERIFY(checker_->isCorrect(u"kirjoitusvirhe"_s));
}

void tst_SpellChecker::textErrorsSkipWhatTheScopeLeaves() {
    // Words outside the Basic Multilingual Plane count as two UTF-16 units before the error.
    const QString text = u"> lainattu vrihe\nOma 😀 vrihe tässä\n...tagliinin vrihe"_s;
    const QList<compose::SpellingError> errors = checker_->textErrors(text, compose::SpellScope());
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().word, u"vrihe"_s);
    QCOMPARE(text.mid(errors.first().position, errors.first().length), u"vrihe"_s);
    QCOMPARE(errors.first().position, text.indexOf(u"vrihe tässä"_s));
}

void tst_SpellChecker::personalWordsAreAccepted() {
    QVERIFY(!checker_->isCorrect(u"pöpöhmö"_s));
    QVERIFY(checker_->addWord(u"pöpöhmö"_s));
    QVERIFY(checker_->isCorrect(u"Pöpöhmö"_s));
    QVERIFY(checker_->lineErrors(u"Uusi pöpöhmö toimii."_s).isEmpty());
    // Another checker, as in the next run, reads the list from the file.
    compose::SpellChecker next(env_->path(u"Sanasto.txt"_s));
    QVERIFY(next.isCorrect(u"pöpöhmö"_s));
}

QTEST_GUILESS_MAIN(tst_SpellChecker)
#include "tst_SpellChecker.moc"
