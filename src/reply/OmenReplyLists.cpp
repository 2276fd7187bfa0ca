#include "OmenReplyLists.h"

#include "import/FilterRule.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"
#include "store/Windows1252.h"

namespace rilo::reply {
namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

} // namespace

OmenReplyLists OmenReplyLists::fromFilters(const store::SettingsStore& settings) {
    OmenReplyLists lists;
    for (const QString& rule : settings.readList(store::settings::FilterList)) {
        if (rule.isEmpty())
            break;
        const QList<importer::FilterClause> clauses = importer::parseStoredRule(rule);
        if (clauses.isEmpty())
            continue;
        const importer::FilterClause& first = clauses.first();
        if (first.field == importer::FilterField::Sender)
            lists.senders += store::windows1252::encode(first.value) + kLineEnd;
        else if (first.field == importer::FilterField::Subject)
            lists.subjects += store::windows1252::encode(first.value) + kLineEnd;
    }
    return lists;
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
