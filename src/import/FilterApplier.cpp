#include "FilterApplier.h"

#include "FilterRule.h"

#include "store/SessionDatabase.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

#include <algorithm>

namespace rilo::importer {
namespace {

// The test of one clause; the value is bound to its "?".
QLatin1String conditionOf(FilterField field) {
    switch (field) {
    case FilterField::Sender:
        return QLatin1String(R"("From" = ? COLLATE FINNISH)");
    case FilterField::Recipient:
        return QLatin1String(R"("To" = ? COLLATE FINNISH)");
    case FilterField::Subject:
        return QLatin1String(R"("Subj" LIKE ?)");
    case FilterField::Body:
        break;
    }
    return QLatin1String(R"("Body" LIKE ?)");
}

int deleteMatching(store::Database& db, const QList<FilterClause>& clauses) {
    QString sql = QStringLiteral(R"(DELETE FROM "Messages" WHERE "Folder" = ?)");
    for (const FilterClause& clause : clauses)
        sql += QLatin1String(" AND ") + conditionOf(clause.field);
    store::Statement statement = db.prepare(sql);
    statement.bind(1, store::folder::Incoming);
    int index = 2;
    for (const FilterClause& clause : clauses)
        statement.bind(index++, clause.value);
    return statement.run();
}

} // namespace

int applyFilters(store::SessionDatabase& session, const store::SettingsStore& settings) {
    if (!settings.getFlag(store::settings::UseFilters))
        return 0;
    int deleted = 0;
    for (const QString& rule : settings.readList(store::settings::FilterList)) {
        const QList<FilterClause> clauses = parseStoredRule(rule);
        if (!clauses.isEmpty())
            deleted += deleteMatching(session.database(), clauses);
    }
    return deleted;
}

bool filtersApply(const store::SettingsStore& settings) {
    if (!settings.getFlag(store::settings::UseFilters))
        return false;
    const QStringList rules = settings.readList(store::settings::FilterList);
    return std::any_of(rules.cbegin(), rules.cend(),
                       [](const QString& rule) { return !parseStoredRule(rule).isEmpty(); });
}

} // namespace rilo::importer
