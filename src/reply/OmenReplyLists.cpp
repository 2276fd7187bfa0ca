#include "OmenReplyLists.h"

#include "import/FilterRule.h"
#include "store/PacketCharset.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

#include <optional>

namespace rilo::reply {
namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// The one clause of a rule the mail system can apply as it stands; none for any other rule.
std::optional<importer::FilterClause> sentClause(const QString& rule) {
    const QList<importer::FilterClause> clauses = importer::parseStoredRule(rule);
    if (clauses.size() != 1)
        return std::nullopt;
    const importer::FilterField field = clauses.first().field;
    if (field != importer::FilterField::Sender && field != importer::FilterField::Subject)
        return std::nullopt;
    return clauses.first();
}

} // namespace

OmenReplyLists OmenReplyLists::fromFilters(const store::SettingsStore& settings, int charset) {
    OmenReplyLists lists;
    for (const QString& rule : settings.readList(store::settings::FilterList)) {
        if (rule.isEmpty())
            break;
        const std::optional<importer::FilterClause> clause = sentClause(rule);
        if (!clause)
            continue;
        QByteArray& list =
            clause->field == importer::FilterField::Sender ? lists.senders : lists.subjects;
        list += store::packetcharset::encode(clause->value, charset) + kLineEnd;
    }
    return lists;
}

QList<bool> OmenReplyLists::sentRules(const QStringList& storedRules) {
    QList<bool> sent;
    bool walking = true;
    for (const QString& rule : storedRules) {
        // The walk ends at the first empty rule.
        walking = walking && !rule.isEmpty();
        sent.append(walking && sentClause(rule).has_value());
    }
    return sent;
}

QByteArray OmenReplyLists::selectedAreas(const QList<store::AreaRecord>& areas) {
    QByteArray text;
    for (const store::AreaRecord& area : areas) {
        if (area.status & store::areastatus::Selected)
            text += QByteArray::number(area.nbr) + kLineEnd;
    }
    return text;
}

} // namespace rilo::reply
