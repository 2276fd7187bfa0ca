#pragma once

#include <QString>

namespace rilo::store {

// The mail system whose users get an address proposed from their name.
inline const QString kMbnetSystemName = QStringLiteral("MikroBitti - MBnet");

// The e-mail address proposed to a user of the MBnet mail system: the user name in lower case
// with blanks turned into "." and "å", "ä", "ö" into "a", "a", "o", then "@" and domain. Empty
// for any other mail system and for an empty user name.
QString proposedEmailAddress(const QString& userName, const QString& bbsName,
                             const QString& domain);

} // namespace rilo::store
