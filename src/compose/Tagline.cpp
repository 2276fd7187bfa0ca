#include "Tagline.h"

#include "store/SettingsCatalog.h"

namespace rilo::compose {
namespace {

bool isSeparator(QChar c) {
    return c == u' ' || c == u'-' || c == u'+' || c == u'&' || c == u'/' || c == u'\\';
}

} // namespace

QString Initials(const QString& sender) {
    QString initials;
    if (sender.isEmpty())
        return initials;
    initials.append(sender.front());
    for (qsizetype i = 1; i < sender.size(); ++i) {
        // A run of separators ("Matti  Virtanen") still gives one initial.
        if (isSeparator(sender[i - 1]) && !isSeparator(sender[i]))
            initials.append(sender[i]);
    }
    return initials;
}

QString StoreTagline(store::SettingsStore& settings, const QString& sender,
                     const QString& selection) {
    const int count = settings.getInt(store::settings::Tags);
    settings.save(store::settings::Tags, count + 1);
    const QString tagline = Initials(sender) + QStringLiteral("> ") + selection;
    settings.save(store::settings::TagList.section,
                  store::settings::TagList.itemPrefix + QString::number(count), tagline);
    return tagline;
}

} // namespace rilo::compose
