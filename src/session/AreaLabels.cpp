#include "AreaLabels.h"

#include "store/FinnishText.h"

namespace rilo::session {
namespace {

bool sameName(const QString& a, const QString& b) {
    return store::compareFinnish(a.trimmed(), b.trimmed()) == 0;
}

// A name in the form in which names that the session holds equal are equal.
QString nameKey(const QString& name) {
    QString key = name.trimmed();
    const char16_t* fold = store::caseFoldTable();
    for (QChar& c : key)
        c = QChar(fold[c.unicode()]);
    return key;
}

} // namespace

AreaLabels::AreaLabels(QList<store::AreaRecord> areas)
    : areas_(std::move(areas)) {
    for (const store::AreaRecord& area : areas_)
        ++nameUses_[nameKey(area.name)];
}

bool AreaLabels::nameShared(const store::AreaRecord& area) const {
    return nameUses_.value(nameKey(area.name)) > 1;
}

QString AreaLabels::label(const store::AreaRecord& area) const {
    if (area.name.trimmed().isEmpty())
        return QStringLiteral("Alue %1").arg(area.nbr);
    if (nameShared(area))
        return QStringLiteral("%1 (%2)").arg(area.name).arg(area.nbr);
    return area.name;
}

QString AreaLabels::label(int nbr) const {
    for (const store::AreaRecord& area : areas_) {
        if (area.nbr == nbr)
            return label(area);
    }
    return QString::number(nbr);
}

QList<store::AreaRecord> AreaLabels::find(const QString& text) const {
    bool isNumber = false;
    const int nbr = text.trimmed().toInt(&isNumber);
    QList<store::AreaRecord> byName;
    for (const store::AreaRecord& area : areas_) {
        if (isNumber && area.nbr == nbr)
            return {area};
    }
    for (const store::AreaRecord& area : areas_) {
        if (sameName(label(area), text))
            return {area};
        if (sameName(area.name, text))
            byName.append(area);
    }
    return byName;
}

} // namespace rilo::session
