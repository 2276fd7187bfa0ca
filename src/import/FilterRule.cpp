#include "FilterRule.h"

#include <array>
#include <optional>

namespace rilo::importer {
namespace {

constexpr QChar kQuote = u'\'';

// The words of one text form. Each head ends with the value's opening apostrophe; heads are in
// FilterField order.
struct RuleForm {
    std::array<QStringView, 4> heads;
    QStringView connective;
};

constexpr RuleForm kShownForm{
    {u"lähettäjä on '", u"vastaanottaja on '", u"aihe sisältää '", u"viesti sisältää '"}, u" JA "};
constexpr RuleForm kStoredForm{{u"From = '", u"To = '", u"Subj LIKE '", u"Body LIKE '"}, u" AND "};

enum class Quoting { Doubled, Plain };

std::optional<FilterField> headAt(QStringView rest, const RuleForm& form) {
    for (std::size_t i = 0; i < form.heads.size(); ++i) {
        if (rest.startsWith(form.heads[i]))
            return static_cast<FilterField>(i);
    }
    return std::nullopt;
}

QStringView headOf(FilterField field, const RuleForm& form) {
    return form.heads[static_cast<std::size_t>(field)];
}

bool startsNextClause(QStringView rest, const RuleForm& form) {
    return rest.startsWith(form.connective) &&
           headAt(rest.sliced(form.connective.size()), form).has_value();
}

// Reads a value whose apostrophes are doubled, up to its lone closing apostrophe.
std::optional<QString> readDoubled(QStringView text, qsizetype& pos) {
    QString value;
    for (qsizetype i = pos; i < text.size(); ++i) {
        if (text[i] != kQuote) {
            value.append(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == kQuote) {
            value.append(kQuote);
            ++i;
        } else {
            pos = i + 1;
            return value;
        }
    }
    return std::nullopt;
}

// Reads a value written without doubling: it ends at the first apostrophe that ends the text or
// is followed by the next clause, so apostrophes elsewhere stay part of it.
std::optional<QString> readPlain(QStringView text, qsizetype& pos, const RuleForm& form) {
    for (qsizetype i = pos; i < text.size(); ++i) {
        if (text[i] == kQuote &&
            (i + 1 == text.size() || startsNextClause(text.sliced(i + 1), form))) {
            const QString value = text.sliced(pos, i - pos).toString();
            pos = i + 1;
            return value;
        }
    }
    return std::nullopt;
}

// Clauses of text, which must consist of clauses joined by the connective and nothing else.
std::optional<QList<FilterClause>> parseWith(QStringView text, const RuleForm& form,
                                             Quoting quoting) {
    QList<FilterClause> clauses;
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (!clauses.isEmpty()) {
            if (!text.sliced(pos).startsWith(form.connective))
                return std::nullopt;
            pos += form.connective.size();
        }
        const std::optional<FilterField> field = headAt(text.sliced(pos), form);
        if (!field)
            return std::nullopt;
        pos += headOf(*field, form).size();
        const std::optional<QString> value =
            quoting == Quoting::Doubled ? readDoubled(text, pos) : readPlain(text, pos, form);
        if (!value)
            return std::nullopt;
        clauses.append({*field, *value});
    }
    return clauses;
}

std::optional<QList<FilterClause>> parseRule(const QString& text, const RuleForm& form) {
    const QStringView trimmed = QStringView(text).trimmed();
    if (auto clauses = parseWith(trimmed, form, Quoting::Doubled))
        return clauses;
    return parseWith(trimmed, form, Quoting::Plain);
}

QString formatRule(const QList<FilterClause>& clauses, const RuleForm& form) {
    QString text;
    for (const FilterClause& clause : clauses) {
        if (!text.isEmpty())
            text.append(form.connective);
        text.append(headOf(clause.field, form));
        for (const QChar c : clause.value) {
            text.append(c);
            if (c == kQuote)
                text.append(kQuote);
        }
        text.append(kQuote);
    }
    return text;
}

QString convert(const QString& text, const RuleForm& from, const RuleForm& to) {
    const std::optional<QList<FilterClause>> clauses = parseRule(text, from);
    return clauses ? formatRule(*clauses, to) : text;
}

constexpr std::array kFields{FilterField::Sender, FilterField::Recipient, FilterField::Subject,
                             FilterField::Body};

// The box of a field, for const and non-const values alike.
template <typename Values> auto& valueOf(Values& values, FilterField field) {
    switch (field) {
    case FilterField::Sender:
        return values.from;
    case FilterField::Recipient:
        return values.to;
    case FilterField::Subject:
        return values.subject;
    case FilterField::Body:
        break;
    }
    return values.body;
}

} // namespace

QString& FilterValues::operator[](FilterField field) {
    return valueOf(*this, field);
}

const QString& FilterValues::operator[](FilterField field) const {
    return valueOf(*this, field);
}

QString buildRuleText(const FilterValues& values) {
    QList<FilterClause> clauses;
    for (const FilterField field : kFields) {
        if (!values[field].isEmpty())
            clauses.append({field, values[field]});
    }
    return formatRule(clauses, kShownForm);
}

FilterValues parseRuleText(const QString& shown) {
    FilterValues values;
    const std::optional<QList<FilterClause>> clauses = parseRule(shown, kShownForm);
    if (clauses) {
        for (const FilterClause& clause : *clauses)
            values[clause.field] = clause.value;
    }
    return values;
}

QString toStoredForm(const QString& shown) {
    return convert(shown, kShownForm, kStoredForm);
}

QString toShownForm(const QString& stored) {
    return convert(stored, kStoredForm, kShownForm);
}

QList<FilterClause> parseStoredRule(const QString& stored) {
    return parseRule(stored, kStoredForm).value_or(QList<FilterClause>());
}

} // namespace rilo::importer
