// The marks of a search's words in a shown message: every place, letter case ignored, on every
// line, and still there when the text is replaced.

#include "ui/viewer/SearchWordHighlighter.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace rilo;
using namespace Qt::StringLiterals;

namespace {

// The text with every marked character shown as '^' and every other one as ' ', lines joined by
// '|'.
QString marks(const QTextDocument& document) {
    const QBrush marked = ui::SearchWordHighlighter::markFormat().background();
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line(block.length() - 1, u' ');
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.background() == marked)
                line.replace(range.start, range.length, QString(range.length, u'^'));
        }
        lines.append(line);
    }
    return lines.join(u'|');
}

} // namespace

class tst_SearchWordHighlighter : public QObject {
    Q_OBJECT

private slots:
    void marksEveryPlace_data();
    void marksEveryPlace();
    void marksFollowTheTextUntilCleared();
};

void tst_SearchWordHighlighter::marksEveryPlace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("expected");
    QTest::newRow("other letter case")
        << u"Kokous on KOKOUS"_s << QStringList{u"kokous"_s} << u"^^^^^^    ^^^^^^"_s;
    QTest::newRow("Finnish letters")
        << u"äiti ja ÄITI"_s << QStringList{u"Äiti"_s} << u"^^^^    ^^^^"_s;
    QTest::newRow("a text with a space")
        << u"tule kokoukseen huomenna"_s << QStringList{u"KOKOUKSEEN HUOMENNA"_s}
        << u"     ^^^^^^^^^^^^^^^^^^^"_s;
    QTest::newRow("every line") << u"kala\nei mitään\nkalat"_s << QStringList{u"kala"_s}
                                << u"^^^^|         |^^^^ "_s;
    QTest::newRow("two words") << u"ja kala ja"_s << QStringList{u"kala"_s, u"ja"_s}
                               << u"^^ ^^^^ ^^"_s;
    QTest::newRow("no words") << u"kala"_s << QStringList{} << u"    "_s;
    QTest::newRow("empty word") << u"kala"_s << QStringList{QString()} << u"    "_s;
}

void tst_SearchWordHighlighter::marksEveryPlace() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QString, expected);
    QTextDocument document(text);
    ui::SearchWordHighlighter highlighter(&document);
    highlighter.setWords(words);
    QCOMPARE(marks(document), expected);
}

void tst_SearchWordHighlighter::marksFollowTheTextUntilCleared() {
    QTextDocument document(u"Ensimmäinen viesti"_s);
    // A document tells of changes once it is laid out, as the viewer's text box lays it out.
    document.documentLayout();
    ui::SearchWordHighlighter highlighter(&document);
    highlighter.setWords({u"viesti"_s});
    document.setPlainText(u"Toinen viesti"_s);
    QCOMPARE(marks(document), u"       ^^^^^^"_s);
    highlighter.setWords({});
    QCOMPARE(marks(document), u"             "_s);
}

QTEST_MAIN(tst_SearchWordHighlighter)
#include "tst_SearchWordHighlighter.moc"
