#include "compose/TextSearch.h"

#include <QTest>

using namespace rilo;
using namespace Qt::StringLiterals;
using compose::TextSearch;

namespace {

// A body text box in memory.
class MemoryText : public compose::SearchableText {
public:
    explicit MemoryText(QString text)
        : text_(std::move(text)) {}
    QString text() const override { return text_; }
    qsizetype selectionStart() const override { return start_; }
    qsizetype selectionLength() const override { return length_; }
    void select(qsizetype start, qsizetype length) override {
        start_ = start;
        length_ = length;
    }
    void replaceSelection(const QString& replacement) override {
        text_.replace(start_, length_, replacement);
        start_ += replacement.size();
        length_ = 0;
        ++edits;
    }
    int edits = 0;

private:
    QString text_;
    qsizetype start_ = 0;
    qsizetype length_ = 0;
};

} // namespace

class tst_TextSearch : public QObject {
    Q_OBJECT

private slots:
    void findNext_data();
    void findNext();
    void stepsThroughOccurrencesWithoutWrapping();
    void replaceNeedsASelection();
    void replaceAll_data();
    void replaceAll();
};

void tst_TextSearch::findNext_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<qsizetype>("found");

    QTest::newRow("match at the start skipped once selected")
        << u"kala ja kala"_s << qsizetype(0) << qsizetype(4) << u"kala"_s << true << qsizetype(8);
    QTest::newRow("caret at the start finds the start")
        << u"kala ja kala"_s << qsizetype(0) << qsizetype(0) << u"kala"_s << true << qsizetype(0);
    QTest::newRow("caret in the middle misses earlier ones")
        << u"kala ja ahven"_s << qsizetype(6) << qsizetype(0) << u"kala"_s << true << qsizetype(-1);
    QTest::newRow("empty find text")
        << u"kala"_s << qsizetype(0) << qsizetype(0) << QString() << false << qsizetype(-1);
    QTest::newRow("case ignored finds capitals")
        << u"Hei ÄITI"_s << qsizetype(0) << qsizetype(0) << u"äiti"_s << false << qsizetype(4);
    QTest::newRow("case kept misses capitals")
        << u"Hei ÄITI"_s << qsizetype(0) << qsizetype(0) << u"äiti"_s << true << qsizetype(-1);
}

void tst_TextSearch::findNext() {
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    QFETCH(qsizetype, found);

    MemoryText body(text);
    body.select(start, length);
    const bool hit =
        TextSearch::FindNext(body, find, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    QCOMPARE(hit, found >= 0);
    QCOMPARE(body.selectionStart(), hit ? found : start);
    QCOMPARE(body.selectionLength(), hit ? find.size() : length);
}

void tst_TextSearch::stepsThroughOccurrencesWithoutWrapping() {
    MemoryText body(u"aa aa aa"_s);
    QList<qsizetype> starts;
    while (TextSearch::FindNext(body, u"aa"_s, Qt::CaseSensitive))
        starts.append(body.selectionStart());
    QCOMPARE(starts, (QList<qsizetype>{0, 3, 6}));
    QCOMPARE(body.selectionStart(), 6);
}

void tst_TextSearch::replaceNeedsASelection() {
    MemoryText body(u"kala"_s);
    body.select(2, 0);
    QVERIFY(!TextSearch::Replace(body, u"x"_s));
    QCOMPARE(body.text(), u"kala"_s);
    QCOMPARE(body.edits, 0);

    body.select(1, 2);
    QVERIFY(TextSearch::Replace(body, u"uu"_s));
    QCOMPARE(body.text(), u"kuua"_s);
    QCOMPARE(body.selectionStart(), 3);
}

void tst_TextSearch::replaceAll_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");

    QTest::newRow("longer text containing the word")
        << u"kala, kala ja kala"_s << u"kala"_s << u"kalakeitto"_s << true
        << u"kalakeitto, kalakeitto ja kalakeitto"_s << 3;
    QTest::newRow("case ignored") << u"Kala KALA kala"_s << u"kala"_s << u"x"_s << false
                                  << u"x x x"_s << 3;
    QTest::newRow("case kept") << u"Kala KALA kala"_s << u"kala"_s << u"x"_s << true
                               << u"Kala KALA x"_s << 1;
    QTest::newRow("by nothing") << u"a-b-c"_s << u"-"_s << QString() << true << u"abc"_s << 2;
    QTest::newRow("empty find text") << u"abc"_s << QString() << u"x"_s << true << u"abc"_s << 0;
}

void tst_TextSearch::replaceAll() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(bool, matchCase);
    QFETCH(QString, result);
    QFETCH(int, count);

    MemoryText body(text);
    // The caret's place before the command does not matter: replace all starts at the top.
    body.select(text.size(), 0);
    QCOMPARE(TextSearch::ReplaceAll(body, find, replacement,
                                    matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive),
             count);
    QCOMPARE(body.text(), result);
    QCOMPARE(body.edits, count);
}

QTEST_GUILESS_MAIN(tst_TextSearch)
#include "tst_TextSearch.moc"
