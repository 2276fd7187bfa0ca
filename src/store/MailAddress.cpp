#include "MailAddress.h"

namespace rilo::store {

QString proposedEmailAddress(const QString& userName, const QString& bbsName,
                             const QString& domain) {
    // A proposal without a local part would be no address at all.
    if (bbsName != kMbnetSystemName || userName.isEmpty())
        return QString();
    QString local = userName.toLower();
    local.replace(QLatin1Char(' '), QLatin1Char('.'));
    local.replace(QChar(u'å'), QLatin1Char('a'));
    local.replace(QChar(u'ä'), QLatin1Char('a'));
    local.replace(QChar(u'ö'), QLatin1Char('o'));
    return local + QLatin1Char('@') + domain;
}

} // namespace rilo::store
