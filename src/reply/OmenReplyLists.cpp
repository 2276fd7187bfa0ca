#include "OmenReplyLists.h"

#include "import/FilterRule.h"
#include "store/PacketCharset.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

namespace rilo::reply {
namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

} // namespace

OmenReplyLists OmenReplyLists::fromFilters(const store::SettingsStore& settings, int charset) {
    OmenReplyLists lists;
    for (const QString& rule : settings.readList(store::settings::FilterList)) {
        if (rule.isEmpty())
            break;
        const QList<importer::FilterClause> clauses = importer::parseStoredRule(rule);
        if (clauses.isEmpty())
            continue;
        const importer::FilterClause& first = clauses.first();
        if (first.field == importer::FilterField::Sender)
            lists.senders += store::packetcharset::encode(first.value, charset) + kLineEnd;
        else if (first.field == importer::FilterField::Subject)
            lists.subjects += store::packetcharset::encode(first.value, charset) + kLineEnd;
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
