#include "import/FilterRule.h"

#include <QTest>

using namespace rilo::importer;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(rilo::importer::FilterValues)
Q_DECLARE_METATYPE(QList<rilo::importer::FilterClause>)

namespace rilo::importer {
// Readable failure messages.
char* toString(const FilterValues& v) {
    return QTest::toString(u"{%1|%2|%3|%4}"_s.arg(v.from, v.to, v.subject, v.body));
}
char* toString(const FilterClause& c) {
    return QTest::toString(u"%1:%2"_s.arg(static_cast<int>(c.field)).arg(c.value));
}
} // namespace rilo::importer

class tst_FilterRule : public QObject {
    Q_OBJECT

private slots:
    void buildShownAndStored_data();
    void buildShownAndStored();
    void valuesSurviveStoringAndLoading_data();
    void valuesSurviveStoringAndLoading();
    void readsStoredRules_data();
    void readsStoredRules();
    void conversionKeepsClauseOrder();
    void textThatIsNoRule();
};

void tst_FilterRule::buildShownAndStored_data() {
    QTest::addColumn<FilterValues>("values");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");

    QTest::newRow("sender and subject")
        << FilterValues{u"Matti Meikäläinen"_s, {}, u"Myydään"_s, {}}
        << u"lähettäjä on 'Matti Meikäläinen' JA aihe sisältää 'Myydään'"_s
        << u"From = 'Matti Meikäläinen' AND Subj LIKE 'Myydään'"_s;
    QTest::newRow("all four")
        << FilterValues{u"a"_s, u"b"_s, u"c*"_s, u"*d?"_s}
        << u"lähettäjä on 'a' JA vastaanottaja on 'b' JA aihe sisältää 'c*' JA viesti sisältää "
           u"'*d?'"_s
        << u"From = 'a' AND To = 'b' AND Subj LIKE 'c*' AND Body LIKE '*d?'"_s;
    QTest::newRow("message text only")
        << FilterValues{{}, {}, {}, u"osta heti"_s} << u"viesti sisältää 'osta heti'"_s
        << u"Body LIKE 'osta heti'"_s;
    QTest::newRow("apostrophe doubled")
        << FilterValues{u"Sean O'Brien"_s, {}, {}, {}} << u"lähettäjä on 'Sean O''Brien'"_s
        << u"From = 'Sean O''Brien'"_s;
    QTest::newRow("all empty") << FilterValues{} << QString() << QString();
}

void tst_FilterRule::buildShownAndStored() {
    QFETCH(FilterValues, values);
    QFETCH(QString, shown);
    QFETCH(QString, stored);

    QCOMPARE(buildRuleText(values), shown);
    QCOMPARE(toStoredForm(shown), stored);
    QCOMPARE(toShownForm(stored), shown);
    QCOMPARE(parseRuleText(shown), values);
}

void tst_FilterRule::valuesSurviveStoringAndLoading_data() {
    QTest::addColumn<FilterValues>("values");

    QTest::newRow("connectives in capitals")
        << FilterValues{u"JANNE AND JA"_s, u"JA"_s, u" AND "_s, u"x JA y"_s};
    QTest::newRow("apostrophes") << FilterValues{u"O'Brien"_s, u"'"_s, u"it's'"_s, u"''"_s};
    QTest::newRow("heads inside values")
        << FilterValues{u"x' AND Subj LIKE 'y"_s, u"x' JA aihe sisältää 'y"_s, u"From = 'z'"_s,
                        u"lähettäjä on '"_s};
    QTest::newRow("spaces at the ends") << FilterValues{u" Matti "_s, {}, {}, u" "_s};
}

void tst_FilterRule::valuesSurviveStoringAndLoading() {
    QFETCH(FilterValues, values);

    const QString stored = toStoredForm(buildRuleText(values));
    QCOMPARE(parseRuleText(toShownForm(stored)), values);

    QList<FilterClause> expected;
    for (const FilterField field :
         {FilterField::Sender, FilterField::Recipient, FilterField::Subject, FilterField::Body}) {
        if (!values[field].isEmpty())
            expected.append({field, values[field]});
    }
    QCOMPARE(parseStoredRule(stored), expected);
}

void tst_FilterRule::readsStoredRules_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<FilterClause>>("clauses");

    QTest::newRow("doubled") << u"From = 'Sean O''Brien' AND Subj LIKE '*it''s*'"_s
                             << QList<FilterClause>{{FilterField::Sender, u"Sean O'Brien"_s},
                                                    {FilterField::Subject, u"*it's*"_s}};
    QTest::newRow("written without doubling")
        << u"From = 'Sean O'Brien' AND Subj LIKE 'it's'"_s
        << QList<FilterClause>{{FilterField::Sender, u"Sean O'Brien"_s},
                               {FilterField::Subject, u"it's"_s}};
    QTest::newRow("undoubled value ending in apostrophe")
        << u"To = 'Rock'' AND Body LIKE 'x'"_s
        << QList<FilterClause>{{FilterField::Recipient, u"Rock'"_s}, {FilterField::Body, u"x"_s}};
    QTest::newRow("spaces around")
        << u"  To = 'Liisa'  "_s << QList<FilterClause>{{FilterField::Recipient, u"Liisa"_s}};
    QTest::newRow("empty") << QString() << QList<FilterClause>{};
    QTest::newRow("shown form is no stored rule")
        << u"lähettäjä on 'Matti'"_s << QList<FilterClause>{};
    QTest::newRow("unclosed value") << u"From = 'Matti"_s << QList<FilterClause>{};
    QTest::newRow("trailing connective") << u"From = 'Matti' AND "_s << QList<FilterClause>{};
    // An unknown clause never widens a rule: it stays inside the value before it.
    QTest::newRow("unknown field")
        << u"From = 'Matti' AND Date = '1.1.1999'"_s
        << QList<FilterClause>{{FilterField::Sender, u"Matti' AND Date = '1.1.1999"_s}};
}

void tst_FilterRule::readsStoredRules() {
    QFETCH(QString, stored);
    QFETCH(QList<FilterClause>, clauses);

    QCOMPARE(parseStoredRule(stored), clauses);
}

void tst_FilterRule::conversionKeepsClauseOrder() {
    const QString stored = u"Subj LIKE 'a' AND From = 'b' AND Subj LIKE 'c'"_s;
    const QString shown = u"aihe sisältää 'a' JA lähettäjä on 'b' JA aihe sisältää 'c'"_s;
    QCOMPARE(toShownForm(stored), shown);
    QCOMPARE(toStoredForm(shown), stored);
    // The dialog has one box per field: the last value of a field fills it.
    QCOMPARE(parseRuleText(shown), (FilterValues{u"b"_s, {}, u"c"_s, {}}));
}

void tst_FilterRule::textThatIsNoRule() {
    const QString damaged = u"From = 'Matti' OR 1=1"_s;
    QCOMPARE(toShownForm(damaged), damaged);
    QCOMPARE(toStoredForm(damaged), damaged);
    QCOMPARE(parseRuleText(damaged), FilterValues{});
    QVERIFY(parseStoredRule(damaged).isEmpty());
}

QTEST_GUILESS_MAIN(tst_FilterRule)
#include "tst_FilterRule.moc"
