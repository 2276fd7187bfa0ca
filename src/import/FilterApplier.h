#pragma once

namespace rilo::store {
class SessionDatabase;
class SettingsStore;
} // namespace rilo::store

namespace rilo::importer {

// Deletes the incoming messages of a freshly imported session that meet every clause of one of
// the stored junk-mail rules, and returns how many were deleted. Does nothing while the filters
// are switched off. Rules without a clause (empty, or text that is not a rule) are skipped.
// Rule values reach the database only as bound parameters. Each rule is one statement, so a
// database failure leaves every rule either fully applied or not at all.
int applyFilters(store::SessionDatabase& session, const store::SettingsStore& settings);

// True when applyFilters() has a rule to apply: filters switched on and a rule with a clause.
bool filtersApply(const store::SettingsStore& settings);

} // namespace rilo::importer
