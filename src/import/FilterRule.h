#pragma once

#include <QList>
#include <QString>

namespace rilo::importer {

// A junk-mail rule has two text forms: the Finnish one the settings dialog lists
//   lähettäjä on 'Matti' JA aihe sisältää 'Myydään'
// and the one kept in the settings store
//   From = 'Matti' AND Subj LIKE 'Myydään'
// An apostrophe inside a value is written twice in both forms, so a value may hold apostrophes,
// " JA ", " AND " or the heads themselves and still come back whole. Rules written before
// apostrophes were doubled still read: when the text does not parse with doubling, a value ends
// at the apostrophe that closes the text or is followed by the next clause.

// The fields a rule tests, in the order rules are built and the rule dialog lists its boxes.
enum class FilterField { Sender, Recipient, Subject, Body };

// One condition of a rule: sender and recipient must equal the value (letter case ignored);
// subject and message text must match it as a "*"/"?" pattern.
struct FilterClause {
    FilterField field = FilterField::Sender;
    QString value;

    bool operator==(const FilterClause&) const = default;
};

// The rule dialog's four boxes, 0 to 3. An empty value means the rule does not test the field.
struct FilterValues {
    QString from;
    QString to;
    QString subject;
    QString body;

    QString& operator[](FilterField field);
    const QString& operator[](FilterField field) const;
    bool operator==(const FilterValues&) const = default;
};

// The shown form of the non-empty values, in field order; all empty gives an empty text.
QString buildRuleText(const FilterValues& values);

// The values of a shown rule; a field named twice keeps its last value. Text that is not a rule
// gives four empty values.
FilterValues parseRuleText(const QString& shown);

// Converts between the two forms clause by clause, keeping order and values. Text that is not a
// rule in the source form is returned unchanged, so nothing the user stored is lost.
QString toStoredForm(const QString& shown);
QString toShownForm(const QString& stored);

// The clauses of a stored rule in their order; empty for an empty rule and for text that is not
// a rule, which therefore tests nothing.
QList<FilterClause> parseStoredRule(const QString& stored);

} // namespace rilo::importer
