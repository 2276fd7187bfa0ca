#pragma once

#include <QString>

namespace rilo::session {

// The message list's sort order as stored in "Settings"/"MessagesSortedBy".
struct SortOrder {
    enum Item : int { Subj = 0, From = 1, To = 2, Date = 3, Nbr = 4 };

    int item = Nbr;
    bool ascending = true;

    // Reads a stored order. The item comes from the leading word, tested in the order Subj,
    // From, To, Date, Nbr with a later match winning; an unknown word gives Subj. The order is
    // ascending when the text contains "ASC" anywhere.
    static SortOrder fromSetting(const QString& stored);
    // The stored form: "Subj ASC, Date ASC", "From DESC, Date DESC", "Date ASC", "Nbr DESC"...
    QString toSetting() const;
    // The ORDER BY term list for the Messages table: quoted columns, text columns compared with
    // the Finnish collation, e.g. "Subj" COLLATE FINNISH ASC, "Date" ASC.
    QString orderBy() const;

    bool operator==(const SortOrder&) const = default;
};

} // namespace rilo::session
