#include "OmenReplyLists.h"

#include "import/FilterRule.h"
#include "store/SettingsCatalog.h"
#include "store/SettingsStore.h"

#include <array>

namespace rilo::reply {
namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// Characters 0x80 to 0x9F of Windows-1252; the other bytes are the Latin-1 characters.
constexpr std::array<char16_t, 32> kWindows1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char windows1252Byte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == u)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

QByteArray toWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(windows1252Byte(c));
    return bytes;
}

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
            lists.senders += toWindows1252(first.value) + kLineEnd;
        else if (first.field == importer::FilterField::Subject)
            lists.subjects += toWindows1252(first.value) + kLineEnd;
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
