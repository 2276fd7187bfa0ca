#pragma once

#include "store/SessionRecords.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace rilo::session {

// What the user sees of an area, and how a text the user gives names one. Areas are told apart
// by number: packets may give two areas one name (names compared as the session compares text,
// letter case ignored), and those show their numbers too, "Entertain (2003)".
class AreaLabels {
public:
    // areas: every area of the session.
    explicit AreaLabels(QList<store::AreaRecord> areas);

    // The area's name, followed by its number in brackets when another area has the same name;
    // "Alue N" for an area without a name.
    QString label(const store::AreaRecord& area) const;
    // The label of the area with that number; the number alone when there is none.
    QString label(int nbr) const;

    // The areas a text names: the area of that number, else the area with that label, else
    // every area of that name. Empty when nothing matches.
    QList<store::AreaRecord> find(const QString& text) const;

private:
    bool nameShared(const store::AreaRecord& area) const;

    QList<store::AreaRecord> areas_;
    QHash<QString, int> nameUses_;
};

} // namespace rilo::session
